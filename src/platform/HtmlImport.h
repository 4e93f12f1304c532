#pragma once
// HTML as Quillora reads it. Qt's importer walks up every element's ancestors
// for every element it makes (quadratic in the nesting), lays nested tables
// out in time exponential in their depth, recurses into them until the stack
// runs out, and fetches pictures and style sheets from any path a page names.
// So a page goes through tidyHtml first: one loop over the text that hands Qt
// the same page with its nesting bounded, tables deeper than a few levels
// read flat, and nothing left that could fetch a file.
#include <QString>
#include <QStringList>
#include <QVariant>

class QTextDocument;

namespace platform::documents {

// Elements nested deeper than this are read as if their tags were not there
// (their text stays, in the formats of the elements around them).
constexpr int kMaxHtmlNesting = 100;
// Tables nested deeper than this are read flat: each cell a paragraph.
constexpr int kMaxHtmlTableNesting = 8;
// A picture file beside a page is read up to this size; pictures of one page
// are decoded up to this many bytes in all.
constexpr qint64 kMaxPictureFileBytes = 16 << 20;
constexpr qint64 kMaxPictureBytes = 256 << 20;

// A page larger than this is handed to Qt in pieces of about this size, cut
// between blocks or table rows: Qt's importer keeps a large record of every
// element until the whole page is read (about a kilobyte for a table cell of
// a dozen bytes), and the pieces keep that to one piece's worth.
constexpr qsizetype kHtmlPieceChars = 64 * 1024;

struct TidyHtml {
    // The page, in one piece, or in pieces that each close what is open at
    // the cut and open it again (a table cut between rows goes on as a new
    // table), each with the page's style sheets.
    QStringList pieces;
    QString html() const { return pieces.join(QString()); }
    // Every name the page gives a picture by (img src, background), once
    // each, exactly as Qt's importer will ask for it.
    QStringList pictures;
    bool nestingCut = false;
    bool tablesFlattened = false;
    bool fetchesRemoved = false; // style sheets linked or imported, url() in styles
};

// `pieceChars` 0 keeps the page in one piece.
TidyHtml tidyHtml(const QString &html, qsizetype pieceChars = 0);

// Replaces `document` with the page `html`, read from the file `path`.
// Pictures come only from regular files in the page's folder or below it;
// any other picture (elsewhere on disk, a device, on the network, too large,
// not a picture) shows as a placeholder. What was changed or left out is
// added to `warnings`.
void readHtml(QTextDocument &document, QString html, const QString &path, QStringList &warnings);

// A picture no file is read for: a light box with a frame.
QVariant placeholderPicture();

} // namespace platform::documents
