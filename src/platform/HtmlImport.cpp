#include "platform/HtmlImport.h"
#include "platform/ControlError.h"
#include "platform/FileSystem.h"

#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <QVariant>

#include <climits>
#include <cstdlib>
#include <vector>

namespace platform::documents {
namespace {

// ---- entities ----

// The HTML 4 entities, the names Qt's importer knows. Only what a value
// decodes to matters here: a value is handed on with nothing left to decode.
const char *const kLatin1Names[] = { // U+00A0 onwards, in order
    "nbsp", "iexcl", "cent", "pound", "curren", "yen", "brvbar", "sect", "uml", "copy", "ordf", "laquo",
    "not", "shy", "reg", "macr", "deg", "plusmn", "sup2", "sup3", "acute", "micro", "para", "middot",
    "cedil", "sup1", "ordm", "raquo", "frac14", "frac12", "frac34", "iquest", "Agrave", "Aacute", "Acirc",
    "Atilde", "Auml", "Aring", "AElig", "Ccedil", "Egrave", "Eacute", "Ecirc", "Euml", "Igrave", "Iacute",
    "Icirc", "Iuml", "ETH", "Ntilde", "Ograve", "Oacute", "Ocirc", "Otilde", "Ouml", "times", "Oslash",
    "Ugrave", "Uacute", "Ucirc", "Uuml", "Yacute", "THORN", "szlig", "agrave", "aacute", "acirc", "atilde",
    "auml", "aring", "aelig", "ccedil", "egrave", "eacute", "ecirc", "euml", "igrave", "iacute", "icirc",
    "iuml", "eth", "ntilde", "ograve", "oacute", "ocirc", "otilde", "ouml", "divide", "oslash", "ugrave",
    "uacute", "ucirc", "uuml", "yacute", "thorn", "yuml"};
const char *const kGreekCapitals[] = { // U+0391 onwards; U+03A2 has no letter
    "Alpha", "Beta", "Gamma", "Delta", "Epsilon", "Zeta", "Eta", "Theta", "Iota", "Kappa", "Lambda", "Mu",
    "Nu", "Xi", "Omicron", "Pi", "Rho", "", "Sigma", "Tau", "Upsilon", "Phi", "Chi", "Psi", "Omega"};
const char *const kGreekSmall[] = { // U+03B1 onwards
    "alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "theta", "iota", "kappa", "lambda", "mu",
    "nu", "xi", "omicron", "pi", "rho", "sigmaf", "sigma", "tau", "upsilon", "phi", "chi", "psi", "omega"};
const struct {
    const char *name;
    char16_t code;
} kOtherEntities[] = {
    {"quot", 34}, {"QUOT", 34}, {"amp", 38}, {"AMP", 38}, {"apos", 39}, {"lt", 60}, {"LT", 60}, {"gt", 62},
    {"GT", 62}, {"percnt", 37}, {"OElig", 338}, {"oelig", 339}, {"Scaron", 352}, {"scaron", 353},
    {"Yuml", 376}, {"fnof", 402}, {"circ", 710}, {"tilde", 732}, {"thetasym", 977}, {"upsih", 978},
    {"piv", 982}, {"ensp", 8194}, {"emsp", 8195}, {"thinsp", 8201}, {"zwnj", 8204}, {"zwj", 8205},
    {"lrm", 8206}, {"rlm", 8207}, {"ndash", 8211}, {"mdash", 8212}, {"lsquo", 8216}, {"rsquo", 8217},
    {"sbquo", 8218}, {"ldquo", 8220}, {"rdquo", 8221}, {"bdquo", 8222}, {"dagger", 8224}, {"Dagger", 8225},
    {"bull", 8226}, {"hellip", 8230}, {"permil", 8240}, {"prime", 8242}, {"Prime", 8243}, {"lsaquo", 8249},
    {"rsaquo", 8250}, {"oline", 8254}, {"frasl", 8260}, {"euro", 8364}, {"image", 8465}, {"weierp", 8472},
    {"real", 8476}, {"trade", 8482}, {"alefsym", 8501}, {"larr", 8592}, {"uarr", 8593}, {"rarr", 8594},
    {"darr", 8595}, {"harr", 8596}, {"crarr", 8629}, {"lArr", 8656}, {"uArr", 8657}, {"rArr", 8658},
    {"dArr", 8659}, {"hArr", 8660}, {"forall", 8704}, {"part", 8706}, {"exist", 8707}, {"empty", 8709},
    {"nabla", 8711}, {"isin", 8712}, {"notin", 8713}, {"ni", 8715}, {"prod", 8719}, {"sum", 8721},
    {"minus", 8722}, {"lowast", 8727}, {"radic", 8730}, {"prop", 8733}, {"infin", 8734}, {"ang", 8736},
    {"and", 8743}, {"or", 8744}, {"cap", 8745}, {"cup", 8746}, {"int", 8747}, {"there4", 8756},
    {"sim", 8764}, {"cong", 8773}, {"asymp", 8776}, {"ne", 8800}, {"equiv", 8801}, {"le", 8804},
    {"ge", 8805}, {"sub", 8834}, {"sup", 8835}, {"nsub", 8836}, {"sube", 8838}, {"supe", 8839},
    {"oplus", 8853}, {"otimes", 8855}, {"perp", 8869}, {"sdot", 8901}, {"lceil", 8968}, {"rceil", 8969},
    {"lfloor", 8970}, {"rfloor", 8971}, {"lang", 9001}, {"rang", 9002}, {"loz", 9674}, {"spades", 9824},
    {"clubs", 9827}, {"hearts", 9829}, {"diams", 9830}};

const QHash<QString, char16_t> &entityTable()
{
    static const QHash<QString, char16_t> table = [] {
        QHash<QString, char16_t> t;
        char16_t code = 0xA0;
        for (const char *name : kLatin1Names)
            t.insert(QLatin1String(name), code++);
        code = 0x391;
        for (const char *name : kGreekCapitals) {
            if (*name)
                t.insert(QLatin1String(name), code);
            ++code;
        }
        code = 0x3B1;
        for (const char *name : kGreekSmall)
            t.insert(QLatin1String(name), code++);
        for (const auto &entity : kOtherEntities)
            t.insert(QLatin1String(entity.name), entity.code);
        return t;
    }();
    return table;
}

// Numeric references to 0x80..0x9F mean Windows-1252, as Qt reads them.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString decodeEntity(QStringView entity)
{
    if (const auto it = entityTable().constFind(entity.toString()); it != entityTable().constEnd())
        return QString(QChar(it.value()));
    if (entity.size() > 1 && entity.at(0) == QLatin1Char('#')) {
        QStringView digits = entity.mid(1);
        int base = 10;
        if (digits.at(0).toLower() == QLatin1Char('x')) {
            digits = digits.mid(1);
            base = 16;
        }
        bool ok = false;
        uint code = digits.toUInt(&ok, base);
        if (ok) {
            if (code >= 0x80 && code < 0xA0)
                code = kWindows1252High[code - 0x80];
            return QString::fromUcs4(reinterpret_cast<const char32_t *>(&code), 1);
        }
    }
    return {};
}

bool isTagSpace(QChar c) { return c.isSpace() && c != QChar::ParagraphSeparator; }

QString escaped(const QString &plain)
{
    QString out;
    out.reserve(plain.size() + 8);
    for (QChar c : plain) {
        switch (c.unicode()) {
        case '&': out += QLatin1String("&amp;"); break;
        case '<': out += QLatin1String("&lt;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        default: out += c; break;
        }
    }
    return out;
}

// Tag and attribute names handed on; anything else Qt would read as a name
// is dropped with its tag.
bool isName(const QString &name)
{
    if (name.isEmpty() || !(name.at(0) >= QLatin1Char('a') && name.at(0) <= QLatin1Char('z')))
        return false;
    for (QChar c : name) {
        const bool ok = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            || c == QLatin1Char('-') || c == QLatin1Char('_') || c == QLatin1Char(':') || c == QLatin1Char('.');
        if (!ok)
            return false;
    }
    return true;
}

// ---- style sheets ----

bool isHex(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

// `text` with every occurrence of `word` (any letter case) replaced; `gap`
// allows white space before a final "(".
bool replaceWord(QString &text, QLatin1String word, QLatin1String replacement)
{
    bool changed = false;
    QString out;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = text.indexOf(word, from, Qt::CaseInsensitive);
        if (at < 0)
            break;
        out += QStringView(text).mid(from, at - from);
        out += replacement;
        from = at + word.size();
        changed = true;
    }
    if (changed) {
        out += QStringView(text).mid(from);
        text = out;
    }
    return changed;
}

// A style sheet or style attribute that can fetch nothing: escapes decoded
// (in one pass; Qt's own decoding of them is quadratic), comments removed,
// url(...) and @import made into something Qt ignores. `fetches` is set when
// one was there.
QString cleanCss(const QString &css, bool *fetches)
{
    QString plain;
    plain.reserve(css.size());
    for (qsizetype i = 0; i < css.size(); ++i) {
        const QChar c = css.at(i);
        if (c == QLatin1Char('/') && i + 1 < css.size() && css.at(i + 1) == QLatin1Char('*')) {
            const qsizetype end = css.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? css.size() : end + 1;
            plain += QLatin1Char(' ');
            continue;
        }
        if (c != QLatin1Char('\\')) {
            plain += c;
            continue;
        }
        qsizetype j = i + 1;
        while (j < css.size() && j - i <= 6 && isHex(css.at(j)))
            ++j;
        if (j == i + 1)
            continue; // an escaped character stands for itself
        const uint code = css.mid(i + 1, j - i - 1).toUInt(nullptr, 16);
        if (code > 0 && code <= 0xFFFF)
            plain += QChar(char16_t(code));
        i = j - 1;
    }
    // "url (" is no function in CSS; "url(" in any case is.
    QString spaced;
    spaced.reserve(plain.size());
    bool fetch = false;
    for (qsizetype i = 0; i < plain.size(); ++i) {
        if (plain.mid(i, 3).compare(QLatin1String("url"), Qt::CaseInsensitive) == 0) {
            qsizetype j = i + 3;
            while (j < plain.size() && plain.at(j).isSpace())
                ++j;
            if (j < plain.size() && plain.at(j) == QLatin1Char('(')) {
                spaced += QLatin1String("none");
                i += 2;
                fetch = true;
                continue;
            }
        }
        spaced += plain.at(i);
    }
    fetch |= replaceWord(spaced, QLatin1String("@import"), QLatin1String("@ignore"));
    if (fetch && fetches)
        *fetches = true;
    return spaced;
}

// ---- the pass ----

struct Attribute {
    QString key, value; // the value decoded, as Qt's importer would read it
};

class Tidy {
public:
    Tidy(const QString &html, qsizetype pieceChars)
        : in_(html), n_(html.size()), pieceChars_(pieceChars)
    {
        out_.reserve((pieceChars > 0 ? std::min(n_, pieceChars) : n_) + 1024);
    }

    TidyHtml run()
    {
        while (pos_ < n_) {
            if (in_.at(pos_) != QLatin1Char('<')) {
                qsizetype end = in_.indexOf(QLatin1Char('<'), pos_);
                if (end < 0)
                    end = n_;
                text(QStringView(in_).mid(pos_, end - pos_));
                pos_ = end;
                continue;
            }
            ++pos_;
            tag();
        }
        flushStyle();
        result_.pieces.append(std::move(out_));
        return std::move(result_);
    }

private:
    struct Open {
        QString name;    // as the page wrote it
        QString emitted; // as handed on; empty when left out
        QString tag;     // the start tag handed on, to open it again in the next piece
        bool table = false;     // a table (or frame) handed on
        bool flatTable = false; // a table read flat
    };

    QChar at(qsizetype i) const { return i < n_ ? in_.at(i) : QChar(); }

    void eatSpace()
    {
        while (pos_ < n_ && isTagSpace(in_.at(pos_)))
            ++pos_;
    }

    // After '&': the character(s) it stands for, or "&" with the place left
    // after it, as Qt's importer reads a reference.
    QString entity()
    {
        const qsizetype start = pos_;
        qsizetype length = 0;
        while (pos_ < n_) {
            const QChar c = in_.at(pos_++);
            if (c.isSpace() || pos_ - start > 9) {
                pos_ = start;
                return QStringLiteral("&");
            }
            if (c == QLatin1Char(';'))
                break;
            ++length;
        }
        if (length > 0) {
            const QString decoded = decodeEntity(QStringView(in_).mid(start, length));
            if (!decoded.isNull())
                return decoded;
        }
        pos_ = start;
        return QStringLiteral("&");
    }

    // One word of a tag, quoted or not, decoded the way Qt's importer does.
    QString word()
    {
        QString word;
        if (at(pos_) == QLatin1Char('"')) {
            ++pos_;
            while (pos_ < n_) {
                const QChar c = in_.at(pos_++);
                if (c == QLatin1Char('"'))
                    break;
                if (c == QLatin1Char('&'))
                    word += entity();
                else
                    word += c;
            }
        } else if (at(pos_) == QLatin1Char('\'')) {
            ++pos_;
            while (pos_ < n_) {
                const QChar c = in_.at(pos_++);
                if (c == QLatin1Char('\'') && in_.at(pos_ - 2) != QLatin1Char('\\'))
                    break;
                word += c;
            }
        } else {
            while (pos_ < n_) {
                const QChar c = in_.at(pos_++);
                if (c == QLatin1Char('>') || (c == QLatin1Char('/') && at(pos_) == QLatin1Char('>'))
                    || c == QLatin1Char('<') || c == QLatin1Char('=') || c.isSpace()) {
                    --pos_;
                    break;
                }
                if (c == QLatin1Char('&'))
                    word += entity();
                else
                    word += c;
            }
        }
        return word;
    }

    std::vector<Attribute> attributes()
    {
        std::vector<Attribute> list;
        while (pos_ < n_) {
            eatSpace();
            if (at(pos_) == QLatin1Char('>') || at(pos_) == QLatin1Char('/'))
                break;
            const qsizetype before = pos_;
            QString key = word().toLower();
            if (key.isEmpty())
                break;
            QString value = QStringLiteral("1");
            eatSpace();
            if (at(pos_) == QLatin1Char('=')) {
                ++pos_;
                eatSpace();
                value = word();
            }
            if (pos_ == before) // no progress on a stray character: stop, as Qt would
                break;
            if (!value.isEmpty())
                list.push_back({std::move(key), std::move(value)});
        }
        return list;
    }

    void tag()
    {
        eatSpace();
        if (at(pos_) == QLatin1Char('!')) {
            ++pos_;
            if (at(pos_) == QLatin1Char('-') && at(pos_ + 1) == QLatin1Char('-')) {
                const qsizetype end = in_.indexOf(QLatin1String("-->"), pos_ + 2);
                pos_ = end < 0 ? n_ : end + 3;
            } else {
                while (pos_ < n_ && in_.at(pos_++) != QLatin1Char('>')) {
                }
            }
            // Qt drops the white space after a comment; an empty one keeps that.
            if (!inStyle())
                out_ += QLatin1String("<!---->");
            return;
        }
        if (at(pos_) == QLatin1Char('/')) {
            ++pos_;
            const QString name = word().toLower().trimmed();
            while (pos_ < n_ && in_.at(pos_++) != QLatin1Char('>')) {
            }
            end(name);
            return;
        }
        const QString name = word().toLower();
        std::vector<Attribute> attrs;
        if (pos_ < n_ && in_.at(pos_).isSpace())
            attrs = attributes();
        bool closed = false;
        while (pos_ < n_ && in_.at(pos_) != QLatin1Char('>')) {
            if (in_.at(pos_) == QLatin1Char('/'))
                closed = true;
            ++pos_;
        }
        ++pos_;
        start(name, attrs, closed);
    }

    // ---- structure ----

    bool inStyle() const { return !stack_.empty() && stack_.back().emitted == QLatin1String("style"); }

    bool hasOpen(QLatin1String emitted) const
    {
        for (const Open &open : stack_) {
            if (open.emitted == emitted)
                return true;
        }
        return false;
    }

    void push(Open open)
    {
        if (open.table)
            ++tables_;
        if (open.flatTable)
            ++flatTables_;
        stack_.push_back(std::move(open));
    }

    void start(const QString &name, std::vector<Attribute> &attrs, bool closed)
    {
        flushStyle();
        if (!isName(name))
            return; // Qt would make an element of no known kind; its text stays
        if (name == QLatin1String("link")) {
            // Qt fetches the style sheet a link names, and hides all that
            // follows a link left open.
            result_.fetchesRemoved = true;
            return;
        }
        const bool isVoid = name == QLatin1String("img") || name == QLatin1String("br") || name == QLatin1String("hr")
            || name == QLatin1String("meta");
        const bool opens = !isVoid && !closed;
        if (opens && int(stack_.size()) >= kMaxHtmlNesting) {
            ++overflow_[name];
            result_.nestingCut = true;
            return;
        }

        bool frame = false;
        for (Attribute &a : attrs) {
            if (a.key == QLatin1String("style") && a.value.contains(QLatin1String("-qt-table-type"), Qt::CaseInsensitive))
                frame = true;
        }
        const bool table = name == QLatin1String("table") || frame;
        const bool flat = flatTables_ > 0 || (table && tables_ >= kMaxHtmlTableNesting);
        if (flat) {
            if (frame) {
                // A frame too deep is an ordinary block.
                for (Attribute &a : attrs) {
                    if (a.key == QLatin1String("style"))
                        replaceWord(a.value, QLatin1String("-qt-table-type"), QLatin1String("-qt-ignored-type"));
                }
                frame = false;
            }
            if (name == QLatin1String("table") || name == QLatin1String("tr") || name == QLatin1String("thead")
                || name == QLatin1String("tbody") || name == QLatin1String("tfoot") || name == QLatin1String("col")
                || name == QLatin1String("colgroup")) {
                result_.tablesFlattened = true;
                if (opens)
                    push({name, QString(), QString(), false, name == QLatin1String("table")});
                return;
            }
            if (name == QLatin1String("td") || name == QLatin1String("th") || name == QLatin1String("caption")) {
                // Each cell of a flat table is a block of its own.
                std::vector<Attribute> none;
                const QString tag = emitStart(QStringLiteral("div"), none, !opens);
                if (opens)
                    push({name, QStringLiteral("div"), tag});
                return;
            }
        } else if (name == QLatin1String("tr") && !hasOpen(QLatin1String("table"))) {
            // Qt puts a row without a table into a table of its own; say so.
            std::vector<Attribute> none;
            start(QStringLiteral("table"), none, false);
            if (flatTables_ > 0 || int(stack_.size()) >= kMaxHtmlNesting)
                return start(name, attrs, closed);
        } else if ((name == QLatin1String("td") || name == QLatin1String("th")) && !hasOpen(QLatin1String("tr"))) {
            // A cell without a row gets a table and a row, as Qt gives it.
            std::vector<Attribute> none;
            start(QStringLiteral("table"), none, false);
            if (flatTables_ > 0 || int(stack_.size()) >= kMaxHtmlNesting)
                return start(name, attrs, closed);
            start(QStringLiteral("tr"), none, false);
        }
        const QString tag = emitStart(name, attrs, closed && !isVoid);
        if (opens)
            push({name, name, tag, frame || name == QLatin1String("table")});
    }

    // Hands on a start tag; returns it.
    QString emitStart(const QString &name, std::vector<Attribute> &attrs, bool closed)
    {
        const qsizetype begin = out_.size();
        out_ += QLatin1Char('<');
        out_ += name;
        for (Attribute &a : attrs) {
            if (!isName(a.key))
                continue;
            if (a.key == QLatin1String("style")) {
                a.value = cleanCss(a.value, &result_.fetchesRemoved);
            } else if (((a.key == QLatin1String("src") || a.key == QLatin1String("source")) && name == QLatin1String("img"))
                       || a.key == QLatin1String("background")) {
                if (!pictureNames_.contains(a.value)) {
                    pictureNames_.insert(a.value);
                    result_.pictures.append(a.value);
                }
            }
            out_ += QLatin1Char(' ');
            out_ += a.key;
            out_ += QLatin1String("=\"");
            out_ += escaped(a.value);
            out_ += QLatin1Char('"');
        }
        out_ += closed ? QLatin1String("/>") : QLatin1String(">");
        return out_.mid(begin);
    }

    void end(const QString &name)
    {
        flushStyle();
        if (!isName(name))
            return;
        if (auto it = overflow_.find(name); it != overflow_.end() && it.value() > 0) {
            --it.value();
            return;
        }
        // The nearest open element of that name closes, and all opened inside
        // it, each with a tag of its own so that Qt closes the same ones.
        qsizetype match = qsizetype(stack_.size()) - 1;
        while (match >= 0 && stack_[std::size_t(match)].name != name)
            --match;
        if (match < 0)
            return;
        while (qsizetype(stack_.size()) > match) {
            const Open &open = stack_.back();
            if (!open.emitted.isEmpty()) {
                out_ += QLatin1String("</");
                out_ += open.emitted;
                out_ += QLatin1Char('>');
            }
            if (open.table)
                --tables_;
            if (open.flatTable)
                --flatTables_;
            stack_.pop_back();
        }
        // Whatever was left out for depth was inside what just closed.
        overflow_.clear();
        if (pieceChars_ > 0 && out_.size() >= pieceChars_ && canCutAfter(name))
            cut();
    }

    // A piece may end after a block or a table row, while nothing is open
    // that a cut would split visibly: a paragraph, a list, a cell, a frame, a
    // table inside a table, the head.
    bool canCutAfter(const QString &name) const
    {
        static const QSet<QString> blockEnds{"p", "div", "h1", "h2", "h3", "h4", "h5", "h6", "tr", "table", "tbody",
                                             "thead", "tfoot", "blockquote", "center", "pre", "ul", "ol", "dl", "address"};
        static const QSet<QString> unsplittable{"p", "li", "ul", "ol", "dl", "dt", "dd", "pre", "head", "title",
                                                "style", "script", "td", "th", "tr", "caption"};
        if (!blockEnds.contains(name) || sheets_.size() > kMaxRepeatedSheets)
            return false;
        int tables = 0;
        for (const Open &open : stack_) {
            if (open.emitted.isEmpty() || unsplittable.contains(open.emitted))
                return false;
            if (open.table) {
                if (open.emitted != QLatin1String("table"))
                    return false; // a frame
                ++tables;
            }
        }
        const QString top = stack_.empty() ? QString() : stack_.back().emitted;
        return tables == 0
            || (tables == 1
                && (top == QLatin1String("table") || top == QLatin1String("tbody") || top == QLatin1String("thead")
                    || top == QLatin1String("tfoot")));
    }

    void cut()
    {
        for (auto open = stack_.rbegin(); open != stack_.rend(); ++open) {
            out_ += QLatin1String("</");
            out_ += open->emitted;
            out_ += QLatin1Char('>');
        }
        result_.pieces.append(std::move(out_));
        out_ = QString();
        out_.reserve(pieceChars_ + 1024);
        if (!sheets_.isEmpty()) {
            out_ += QLatin1String("<style>");
            out_ += sheets_;
            out_ += QLatin1String("</style>");
        }
        for (const Open &open : stack_)
            out_ += open.tag;
    }

    void text(QStringView run)
    {
        if (!inStyle()) {
            out_ += run;
            return;
        }
        // Style text is read as Qt reads it, entities and all, and handed on
        // cleaned and with nothing left to decode.
        for (qsizetype i = 0; i < run.size(); ++i) {
            if (run.at(i) != QLatin1Char('&')) {
                styleText_ += run.at(i);
                continue;
            }
            const qsizetype base = pos_;
            pos_ = (run.data() - in_.constData()) + i + 1;
            styleText_ += entity();
            i = pos_ - (run.data() - in_.constData()) - 1;
            pos_ = base;
        }
    }

    void flushStyle()
    {
        if (styleText_.isEmpty())
            return;
        QString css = cleanCss(styleText_, &result_.fetchesRemoved);
        // Classes could make any element a frame; in a sheet, frames are none.
        replaceWord(css, QLatin1String("-qt-table-type"), QLatin1String("-qt-ignored-type"));
        QString safe;
        safe.reserve(css.size());
        for (QChar c : css) {
            if (c == QLatin1Char('&'))
                safe += QLatin1String("&amp;");
            else if (c == QLatin1Char('<'))
                safe += QLatin1String("&lt;");
            else
                safe += c;
        }
        out_ += safe;
        if (sheets_.size() <= kMaxRepeatedSheets)
            sheets_ += safe;
        styleText_.clear();
    }

    // Style sheets larger than this are not repeated in every piece; such a
    // page stays in one piece.
    static constexpr qsizetype kMaxRepeatedSheets = 64 * 1024;

    const QString &in_;
    qsizetype pos_ = 0;
    const qsizetype n_;
    const qsizetype pieceChars_;
    QString out_;
    QString sheets_; // every style sheet so far, cleaned
    std::vector<Open> stack_;
    QHash<QString, int> overflow_; // start tags left out for depth, by name
    int tables_ = 0;
    int flatTables_ = 0;
    QString styleText_;
    QSet<QString> pictureNames_;
    TidyHtml result_;
};

// ---- pictures ----

QByteArray withSlash(QByteArray folder)
{
    if (!folder.endsWith('/'))
        folder += '/';
    return folder;
}

QByteArray canonical(const QByteArray &path)
{
    char *real = ::realpath(path.constData(), nullptr);
    if (!real)
        return {};
    QByteArray result(real);
    std::free(real);
    return result;
}

// The pictures of one page: files in its folder or below, within the
// limits; anything else a placeholder.
class Pictures {
public:
    explicit Pictures(const QString &pagePath)
    {
        const QByteArray native = filesystem::encodePath(filesystem::absolutePath(pagePath));
        folder_ = withSlash(canonical(native.left(std::max<qsizetype>(native.lastIndexOf('/'), 1))));
    }

    QVariant load(const QString &name)
    {
        const QUrl url(name);
        QByteArray bytes;
        if (url.scheme().compare(QLatin1String("data"), Qt::CaseInsensitive) == 0) {
            bytes = dataUrlBytes(name);
        } else {
            const QByteArray file = fileBeside(url);
            if (file.isEmpty()) {
                refused_.append(name);
                return placeholderPicture();
            }
            if (const auto it = byFile_.constFind(file); it != byFile_.constEnd())
                return it.value();
            try {
                bytes = filesystem::readRegularFile(filesystem::decodePath(file), kMaxPictureFileBytes);
            } catch (const ControlError &) {
                refused_.append(name);
                return byFile_[file] = placeholderPicture();
            }
            return byFile_[file] = decode(bytes, name);
        }
        return decode(bytes, name);
    }

    const QStringList &refused() const { return refused_; }

private:
    // The file a name leads to when it is a regular place in the folder: a
    // relative path, or an absolute one (or file: URL) that lies inside it.
    QByteArray fileBeside(const QUrl &url) const
    {
        if (folder_.size() <= 1 || !(url.scheme().isEmpty() || url.isLocalFile()))
            return {};
        const QString path = url.isLocalFile() ? url.toLocalFile() : url.path(QUrl::FullyDecoded);
        if (path.isEmpty())
            return {};
        const QByteArray native = filesystem::encodePath(path);
        const QByteArray file = canonical(native.startsWith('/') ? native : folder_ + native);
        return file.startsWith(folder_) ? file : QByteArray();
    }

    static QByteArray dataUrlBytes(const QString &name)
    {
        const qsizetype comma = name.indexOf(QLatin1Char(','));
        if (comma < 0)
            return {};
        const QByteArray payload = name.mid(comma + 1).toLatin1();
        if (name.left(comma).endsWith(QLatin1String(";base64"), Qt::CaseInsensitive))
            return QByteArray::fromBase64(QByteArray::fromPercentEncoding(payload));
        return QByteArray::fromPercentEncoding(payload);
    }

    QVariant decode(const QByteArray &bytes, const QString &name)
    {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        const QSize size = reader.size();
        const qint64 cost = qint64(std::max(size.width(), 0)) * std::max(size.height(), 0) * 4;
        QImage image;
        if (size.isValid() && cost <= budget_)
            image = reader.read();
        if (image.isNull()) {
            refused_.append(name);
            return placeholderPicture();
        }
        budget_ -= image.sizeInBytes();
        return image;
    }

    QByteArray folder_;
    qint64 budget_ = kMaxPictureBytes;
    QHash<QByteArray, QVariant> byFile_;
    QStringList refused_;
};

QString listed(const QStringList &names)
{
    QStringList shown = names.mid(0, 3);
    for (QString &name : shown) {
        if (name.size() > 80)
            name = name.left(77) + QLatin1String("...");
    }
    return shown.join(QLatin1String(", ")) + (names.size() > 3 ? QLatin1String(", ...") : QLatin1String(""));
}

} // namespace

TidyHtml tidyHtml(const QString &html, qsizetype pieceChars)
{
    return Tidy(html, pieceChars).run();
}

QVariant placeholderPicture()
{
    static const QImage box = [] {
        constexpr int side = 16;
        QImage image(side, side, QImage::Format_RGB32);
        image.fill(QColor(235, 235, 235));
        const QRgb frame = qRgb(150, 150, 150);
        for (int i = 0; i < side; ++i) {
            image.setPixel(i, 0, frame);
            image.setPixel(i, side - 1, frame);
            image.setPixel(0, i, frame);
            image.setPixel(side - 1, i, frame);
        }
        return image;
    }();
    return box;
}

void readHtml(QTextDocument &document, QString html, const QString &path, QStringList &warnings)
{
    TidyHtml tidy = tidyHtml(html, kHtmlPieceChars);
    html = QString();
    const QUrl base = QUrl::fromLocalFile(filesystem::absolutePath(path));
    document.setBaseUrl(base);
    // Every picture the page names is in the document before Qt asks for
    // it, so that Qt never looks for one on disk itself: under the name
    // resolved against the page, and as written, which is how a copy of the
    // document (the one Qt prints from) asks, without the page's address.
    Pictures pictures(path);
    for (const QString &name : tidy.pictures) {
        const QVariant picture = pictures.load(name);
        QStringList names{name};
        if (name.startsWith(QLatin1String(":/")))
            names.append(QLatin1String("qrc") + name);
        for (const QString &asked : names) {
            document.addResource(QTextDocument::ImageResource, QUrl(asked), picture);
            document.addResource(QTextDocument::ImageResource, base.resolved(QUrl(asked)), picture);
        }
    }
    // The first piece as a whole page (its body, its root frame), the others
    // added at the end, each in a paragraph of its own.
    document.setHtml(tidy.pieces.first());
    tidy.pieces.first() = QString();
    QTextCursor end(&document);
    for (qsizetype i = 1; i < tidy.pieces.size(); ++i) {
        end.movePosition(QTextCursor::End);
        if (end.block().length() > 1)
            end.insertBlock(QTextBlockFormat(), QTextCharFormat());
        end.insertHtml(tidy.pieces.at(i));
        tidy.pieces[i] = QString();
    }

    if (!pictures.refused().isEmpty())
        warnings.append(QStringLiteral("Pictures that are not files in the page's folder, or not readable pictures, "
                                       "are shown as placeholders: %1").arg(listed(pictures.refused())));
    if (tidy.nestingCut)
        warnings.append(QStringLiteral("Elements nested more than %1 deep are read as part of the ones around them.")
                            .arg(kMaxHtmlNesting));
    if (tidy.tablesFlattened)
        warnings.append(QStringLiteral("Tables nested more than %1 deep are read flat, a paragraph for each cell.")
                            .arg(kMaxHtmlTableNesting));
    if (tidy.fetchesRemoved)
        warnings.append(QStringLiteral("Style sheets and pictures the page's styles fetch from elsewhere are left out."));
}

} // namespace platform::documents
