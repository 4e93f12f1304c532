/*
 * Reads and sets the font family of a character format, and switches shaping off for the families
 * isTamilFontName accepts.
 */
#include "FontFace.h"
#include "tamil/TamilFont.h"

#include <QFont>
#include <QStringList>

namespace rtf {
namespace {

constexpr auto kUnshaped = QFont::StyleStrategy(QFont::PreferDefault | QFont::PreferNoShaping);

} // namespace

QString fontFace(const QTextCharFormat &format, const QString &fallback)
{
    // A missing property gives an empty list, and the older property is tried next.
    const QStringList families = format.fontFamilies().toStringList();
    if (!families.isEmpty() && !families.first().isEmpty())
        return families.first();
    const QString family = format.stringProperty(QTextFormat::FontFamily);
    return family.isEmpty() ? fallback : family;
}

void setFontFace(QTextCharFormat &format, const QString &family)
{
    format.setFontFamilies(QStringList{family});
    // Only exactly this strategy is cleared, so one set for another reason stays.
    if (tamil::isTamilFontName(family))
        format.setFontStyleStrategy(kUnshaped);
    else if (format.hasProperty(QTextFormat::FontStyleStrategy) && format.fontStyleStrategy() == kUnshaped)
        format.clearProperty(QTextFormat::FontStyleStrategy); // a glyph run's, made into another face
}

QTextCharFormat fontFaceChange(const QString &family)
{
    QTextCharFormat change;
    change.setFontFamilies(QStringList{family});
    // PreferDefault is set outright because merging leaves alone what the change lacks, and an old
    // kUnshaped would survive.
    change.setFontStyleStrategy(tamil::isTamilFontName(family) ? kUnshaped : QFont::PreferDefault);
    return change;
}

} // namespace rtf
