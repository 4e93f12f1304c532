#pragma once
// A document laid out in pages of its page setup and written as PDF.
#include "platform/rtf/Rtf.h"

#include <QSizeF>
#include <QString>

class QTextDocument;

namespace pdf {

// The paper in points.
QSizeF paperPoints(const rtf::PageSetup &page);

// Why a page cannot take text, in words for the user, or empty when it can:
// a side of the paper below 1 twip or above 200 inches (what PDF allows), or
// margins that leave less than a quarter inch across or down. Negative
// margins count as 0.
QString pageProblem(const rtf::PageSetup &page);
// The page with negative margins at 0.
rtf::PageSetup clampedPage(const rtf::PageSetup &page);

// Lays `document` out in the pages of `page` and writes them to `path` in
// place of what was there, all at once. Throws platform::ControlError:
// kInvalidProperty (380) with pageProblem()'s words, kFileAccess (75) when
// the file cannot be written; the old file is then left as it was.
void writeDocument(QTextDocument &document, const rtf::PageSetup &page, const QString &path,
                   const QString &title = QString());

} // namespace pdf
