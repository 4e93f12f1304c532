#pragma once
// The document editor of a document window (`rtftext`): an edit control with
// the character and paragraph format of the caret or selection, tables and
// images at the caret, the page and view settings, and the edit commands.
#include "platform/EditControl.h"
#include "platform/rtf/Rtf.h"

#include <QColor>
#include <QTextCharFormat>
#include <QVariant>
#include <functional>

namespace platform {

class TextControl : public EditControl {
    Q_OBJECT
public:
    explicit TextControl(QWidget *parent = nullptr);

    // Character format. Reading gives the value typing at the caret would
    // use or, over a selection, the value the whole selection shares; an
    // empty QVariant when the selection mixes values. Writing applies to
    // the selection, or to what is typed next when nothing is selected.
    QVariant FontName() const;          // QString: the first font family
    void SetFontName(const QString &family);
    QVariant FontSize() const;          // double: points
    // `points` is the text of a size box; anything but a number in 1..1638
    // fails with 380 and changes nothing.
    void SetFontSize(const QString &points);
    QVariant FontBold() const;          // bool
    void SetFontBold(bool on);
    QVariant FontItalic() const;
    void SetFontItalic(bool on);
    QVariant FontUnderline() const;
    void SetFontUnderline(bool on);
    QVariant FontStrikeThru() const;
    void SetFontStrikeThru(bool on);
    QVariant ForeColor() const;         // QColor
    void SetForeColor(const QColor &c);
    QVariant TextBkColor() const;       // QColor
    void SetTextBkColor(const QColor &c);

    // Paragraph alignment of the paragraphs the selection touches:
    // 0 left, 1 right, 2 centre, 3 justify (int). Other codes fail with 380.
    QVariant Alignment() const;
    void SetAlignment(int code);

    // The kind of tab stop the ruler places: 1 left, 2 right, 3 centre,
    // 4 decimal. Other kinds fail with 380.
    int TabType() const { return tabType_; }
    void SetTabType(int type);

    // Page size in twips.
    int PageWidth() const { return pageWidth_; }
    void SetPageWidth(int twips);
    int PageHeight() const { return pageHeight_; }
    void SetPageHeight(int twips);

    // 0 continuous, 1 page view; other modes fail with 380.
    int ViewMode() const { return viewMode_; }
    void SetViewMode(int mode);

    // Draws the cells of tables as thin grey lines on screen (not in the
    // document, so neither saving nor printing sees them).
    bool TableGridLines() const { return gridLines_; }
    void SetTableGridLines(bool on);

    // 0 when the caret is not in a table, else a number that identifies the
    // table for as long as it exists.
    int TableAtInputPos() const;
    // Whether a table may be inserted at the caret: not when the selection
    // spans table cells nor when an image is current.
    bool TableCanInsert() const;
    // An image (or other object) selected or just before the caret.
    bool ObjectCurrent() const;

    // The font dialog for the selection, through CommonDialog's seam.
    // Cancel fails with 32755.
    void FontDialog();

    // The editor's own Ctrl+Z, Ctrl+X, Ctrl+C, Ctrl+V.
    void Undo();
    void Cut();
    void Copy();
    void Paste();
    // Selects the whole text: SelStart 0, SelLength the text's length.
    void SelectAll();

    // Files. Load replaces the document (format 5 RTF, 1 plain text, 4
    // HTML) and takes an RTF file's page; RTFExport writes the whole
    // document with that page; the imports insert at the caret. Failures
    // throw ControlError (75 for a file that cannot be read or written) and
    // leave the document, or the old file, as it was.
    void Load(const QString &path, int unused, int format);
    void RTFExport(const QString &path) const;
    void RTFImport(const QString &path);
    void TextImport(const QString &path);
    const rtf::PageSetup &pageSetup() const { return pageSetup_; }

signals:
    // After every caret move and every edit.
    void positionChanged();

protected:
    void paintEvent(QPaintEvent *event) override;


private:
    // The value `read` gives for the character format typing at the caret
    // would use, or the one every character of the selection shares.
    QVariant commonCharValue(const std::function<QVariant(const QTextCharFormat &)> &read) const;
    void mergeFormat(const QTextCharFormat &format);
    // The format's font with the document's default font filling what the
    // format leaves unset.
    QFont effectiveFont(const QTextCharFormat &format) const;
    void notePosition();
    void paintGridLines();

    rtf::PageSetup pageSetup_;
    int tabType_ = 1;
    int pageWidth_ = 12240;
    int pageHeight_ = 15840;
    int viewMode_ = 0;
    bool gridLines_ = false;
    // What positionChanged last reported, so that an edit that also moves
    // the caret is reported once.
    int lastPosition_ = -1;
    int lastAnchor_ = -1;
    int lastRevision_ = -1;
};

} // namespace platform
