// Writes the help page: the written help with the typing tables of both
// layouts put in where the page asks for them. The tables come from typing
// every key sequence through the layouts, so they say what the editor does.
//
//   quillora-help-page TEMPLATE OUTPUT
#include "keyboard/TypingGuide.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <cstdio>

namespace {

using keyboard::TamilLetters;
using keyboard::TypingGuide;

QString escaped(const QString &text)
{
    return text.toHtmlEscaped().replace(QLatin1Char('\''), QLatin1String("&#39;"));
}

// Keys as the data attribute holds them: Backspace, which is no character a
// page can hold, as ⌫.
QString keysAttribute(const QString &keys)
{
    QString shown = keys;
    shown.replace(QChar(u'\b'), QChar(0x232B));
    return escaped(shown);
}

// Keys as the reader sees them, Backspace by its name.
QString keysShown(const QString &keys)
{
    QStringList shown;
    const QStringList runs = keys.split(QChar(u'\b'));
    for (int i = 0; i < runs.size(); ++i) {
        if (i > 0)
            shown.append(QStringLiteral("<kbd>Backspace</kbd>"));
        if (!runs.at(i).isEmpty())
            shown.append(QStringLiteral("<kbd>%1</kbd>").arg(escaped(runs.at(i))));
    }
    return shown.join(QLatin1Char(' '));
}

QString cell(const TypingGuide &guide, const QString &letter)
{
    const QString keys = guide.keysFor(letter);
    if (keys.isEmpty())
        return QStringLiteral("<td class=\"none\"><span class=\"ta\">%1</span></td>").arg(escaped(letter));
    return QStringLiteral("<td data-letter=\"%1\" data-keys=\"%2\"><span class=\"ta\">%1</span>%3</td>")
        .arg(escaped(letter), keysAttribute(keys), keysShown(keys));
}

QString table(Layout layout, const QString &name)
{
    const TypingGuide guide(layout);
    const TamilLetters &letters = keyboard::tamilLetters();
    QString out;
    out += QStringLiteral("<table class=\"letters\" data-layout=\"%1\">\n").arg(name);
    out += QStringLiteral("<tr><th>Vowels</th>");
    for (const QString &v : letters.vowels + letters.others)
        out += cell(guide, v);
    out += QStringLiteral("</tr>\n</table>\n");

    // Consonants down, vowels across, the bare consonant first.
    QList<QString> signs = letters.vowelSigns;
    signs.prepend(signs.takeLast());
    out += QStringLiteral("<table class=\"letters\" data-layout=\"%1\">\n<tr><th></th>").arg(name);
    for (const QString &sign : std::as_const(signs)) {
        const int vowel = letters.vowelSigns.indexOf(sign);
        const QString heading = sign == signs.first() ? QStringLiteral("\u25CC\u0BCD") : letters.vowels.at(vowel);
        out += QStringLiteral("<th class=\"ta\">%1</th>").arg(escaped(heading));
    }
    out += QStringLiteral("</tr>\n");
    for (const QString &c : letters.consonants) {
        out += QStringLiteral("<tr><th class=\"ta\">%1</th>").arg(escaped(c));
        for (const QString &sign : std::as_const(signs))
            out += cell(guide, keyboard::syllable(c, sign));
        out += QStringLiteral("</tr>\n");
    }
    out += QStringLiteral("</table>\n");
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fputs("usage: quillora-help-page TEMPLATE OUTPUT\n", stderr);
        return 2;
    }
    QFile in(args.at(1));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(args.at(1)));
        return 1;
    }
    QString page = QString::fromUtf8(in.readAll());
    const struct {
        const char *marker;
        Layout layout;
        const char *name;
    } tables[] = {
        {"<!--@phonetic-table@-->", Layout::Phonetic, "phonetic"},
        {"<!--@remington-table@-->", Layout::Remington, "remington"},
    };
    for (const auto &t : tables) {
        const QString marker = QString::fromLatin1(t.marker);
        if (!page.contains(marker)) {
            std::fprintf(stderr, "%s has no %s\n", qPrintable(args.at(1)), t.marker);
            return 1;
        }
        page.replace(marker, table(t.layout, QString::fromLatin1(t.name)));
    }
    QSaveFile out(args.at(2));
    if (!out.open(QIODevice::WriteOnly) || out.write(page.toUtf8()) < 0 || !out.commit()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(args.at(2)));
        return 1;
    }
    return 0;
}
