/*
 * Tells glyph text by its face's name prefix and names its Unicode replacement.
 */
#include "tamil/TamilFont.h"

namespace tamil {

bool isTamilFontName(const QString &faceName)
{
    return faceName.size() >= 6 && faceName.left(6).toUpper() == QLatin1String("QUILLO");
}

QString unicodeTamilFaceName()
{
    return QStringLiteral("Lohit Tamil");
}

} // namespace tamil
