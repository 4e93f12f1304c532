#pragma once
// The control's own dialogs show lengths in inches, as the editor sets them.
#include "platform/ModalDialog.h"
#include "print/Units.h"

inline void lengthsInInches()
{
    tx::MeasurementUnit = 1;
    platform::setLengthUnits({
        [](int twips) { return tx::Twips2DlgString(float(twips)); },
        [](const QString &text) { return qint32(tx::DlgString2Twips(text)); },
        [] { return tx::unitLabel(); },
    });
}
