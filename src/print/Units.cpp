/*
 * Converts between the text of dialog boxes and twips, and matches paper dimensions to the named
 * sizes. DlgStringValue() reads text as a plain number, which is then scaled by the unit in
 * MeasurementUnit; Twips2DlgString() goes the other way with the same scale. Both directions
 * depend on that shared variable, so text must be read back under the unit it was written in. An
 * unknown unit goes to a replaceable handler, which by default ends the program.
 */
#include "print/Units.h"

#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace tx {

// 1 is inches at 1440 twips, 2 is centimetres at 567; the conversions report other values as
// internal errors.
std::int16_t MeasurementUnit = 1;

namespace {

// Without an editor to show it, an internal error ends the program at once.
void endAtOnce(const QString &message)
{
    std::fprintf(stderr, "%s\n", qPrintable(message));
    std::exit(1);
}

InternalErrorHandler &internalErrorHandler()
{
    // Never left empty, as setInternalErrorHandler() puts endAtOnce in place of an empty handler,
    // so callers need no test.
    static InternalErrorHandler handler = endAtOnce;
    return handler;
}

// Twips per unit, or 0 (after reporting) for a unit that does not exist.
double twipsPerUnit(const char *routine)
{
    switch (MeasurementUnit) {
    case 1:
        return 1440.0;
    case 2:
        return 567.0;
    default:
        internalErrorHandler()(QStringLiteral("Internal Error in %1()").arg(QLatin1String(routine)));
        return 0.0;
    }
}

bool isSkipped(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n');
}

// Reads the digits of `base` from `text` at `i`, skipping blanks.
double readRadix(const QString &text, qsizetype i, int base)
{
    double value = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (isSkipped(c))
            continue;
        const int digit = c.isDigit() ? c.digitValue()
                          : (base == 16 && c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'))
                              ? c.toLower().unicode() - 'a' + 10
                              : -1;
        if (digit < 0 || digit >= base)
            break;
        // For &H1F this gives 1, then 1 * 16 + 15 = 31. A long entry grows as a double instead of
        // overflowing an integer.
        value = value * base + digit;
    }
    return value;
}

} // namespace

QString unitLabel()
{
    return MeasurementUnit == 1 ? QStringLiteral("inch") : QStringLiteral("cm");
}

// Reads as much of the text as forms a number and ignores the rest; with no number the result is
// 0. The first comma becomes a point in the caller's own string, so "1,5" reads as 1.5, and
// "1,234.5" as 1.234 because a second point ends the number.
double DlgStringValue(QString &text)
{
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    if (comma >= 0)
        text[comma] = QLatin1Char('.');

    // Gather the characters that continue the number, blanks left out, and
    // let the C library read them: sign, digits, one point, an exponent.
    qsizetype i = 0;
    while (i < text.size() && isSkipped(text.at(i)))
        ++i;
    if (i + 1 < text.size() && text.at(i) == QLatin1Char('&')) {
        const QChar prefix = text.at(i + 1).toUpper();
        if (prefix == QLatin1Char('H'))
            return readRadix(text, i + 2, 16);
        if (prefix == QLatin1Char('O'))
            return readRadix(text, i + 2, 8);
        return 0;
    }
    // The stage decides what may come next: a sign only at the start or straight after the
    // exponent mark, and a point only before another point or an exponent.
    enum class Stage { Sign, Whole, Fraction, ExponentSign, Exponent };
    Stage stage = Stage::Sign;
    QByteArray number;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (isSkipped(c))
            continue;
        const char ch = c.toLatin1();
        if ((ch == '-' || ch == '+') && (stage == Stage::Sign || stage == Stage::ExponentSign)) {
            number += ch;
            stage = stage == Stage::Sign ? Stage::Whole : Stage::Exponent;
        } else if (ch >= '0' && ch <= '9') {
            number += ch;
            if (stage == Stage::Sign)
                stage = Stage::Whole;
            else if (stage == Stage::ExponentSign)
                stage = Stage::Exponent;
        } else if (ch == '.' && (stage == Stage::Sign || stage == Stage::Whole)) {
            number += ch;
            stage = Stage::Fraction;
        } else if ((ch == 'E' || ch == 'e') && (stage == Stage::Whole || stage == Stage::Fraction)) {
            number += 'e';
            stage = Stage::ExponentSign;
        } else {
            break;
        }
    }
    // from_chars reads the longest number the characters begin with (an
    // exponent mark with no digits after it is left out), whatever the locale.
    const char *first = number.constData();
    const char *last = first + number.size();
    // from_chars does not accept a leading plus.
    if (first != last && *first == '+')
        ++first;
    double value = 0;
    // For a number out of range, such as 1e999, `value` keeps its 0.
    std::from_chars(first, last, value);
    return std::isfinite(value) ? value : 0;
}

std::int32_t DlgString2Twips(const QString &text)
{
    const double perUnit = twipsPerUnit("DlgString2Twips");
    if (perUnit == 0)
        return 0;
    // DlgStringValue() may change the string it is given, and `text` is const.
    QString copy = text;
    const double twips = std::nearbyint(DlgStringValue(copy) * perUnit); // halves to even
    constexpr double lowest = std::numeric_limits<std::int32_t>::min();
    constexpr double highest = std::numeric_limits<std::int32_t>::max();
    // Converting a double outside the integer's range is undefined, hence the clamp. In inches
    // "8.5" gives 12240; in centimetres "21" gives 11907.
    return std::int32_t(std::clamp(twips, lowest, highest));
}

// Two decimals lose some precision: in inches 11906 twips are about 8.268, shown as 8.27, which
// reads back as 11909.
QString Twips2DlgString(float twips)
{
    const double perUnit = twipsPerUnit("Twips2DlgString");
    if (perUnit == 0)
        return QString();
    const double value = (double(twips) + 0.0005) / perUnit;
    const double hundredths = std::round(value * 100.0); // halves away from zero
    QString text = QString::number(hundredths / 100.0, 'f', 2);
    // A small negative value such as -3 twips rounds to minus zero.
    if (text == QLatin1String("-0.00"))
        text = QStringLiteral("0.00");
    // A decimal comma put in here is turned back into a point by DlgStringValue().
    return text.replace(QLatin1Char('.'), QLocale().decimalPoint());
}

void setInternalErrorHandler(InternalErrorHandler handler)
{
    internalErrorHandler() = handler ? std::move(handler) : InternalErrorHandler(endAtOnce);
}

// Width and height are compared in the order given, so a sheet turned on its side matches only if
// the table has a row for it. The first match wins.
int paperIndexFor(int width, int height)
{
    for (std::size_t i = 0; i < kPaperSizes.size(); ++i) {
        if (std::abs(width - kPaperSizes[i].width) <= kPaperTolerance
            && std::abs(height - kPaperSizes[i].height) <= kPaperTolerance)
            return int(i);
    }
    return kUserDefinedPaper;
}

bool fitsInt16(std::int32_t twips)
{
    return twips >= std::numeric_limits<std::int16_t>::min() && twips <= std::numeric_limits<std::int16_t>::max();
}

} // namespace tx
