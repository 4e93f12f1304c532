#pragma once
// Tamil search mode of one document window: a copy of the document, shown in
// the window's Text3 in place of the document, searched and edited there, and
// written back into that document, and no other, when the search ends.
#include <QObject>
#include <QPointer>

class QTextDocument;
class QWidget;

namespace platform {
class RichTextBox;
class TextControl;
} // namespace platform

namespace find {

class SearchCopy : public QObject {
    Q_OBJECT
public:
    // `window` is the document window that holds both controls.
    SearchCopy(QWidget *window, platform::TextControl *rtftext, platform::RichTextBox *text3);
    ~SearchCopy() override;

    // Copies the document into Text3 (in memory: text, formats, fonts and
    // glyph codes exactly), with the caret where the document's was, and
    // shows Text3 in place of the document.
    void make();

    // Ends the search: writes what changed in the copy back into the
    // document as one undo step, gives the document Text3's selection,
    // empties and hides Text3, shows the document and gives it the focus.
    // Nothing happens once the document window is gone.
    void writeBack();

    // The box the copy is shown in, while the document window lives.
    platform::RichTextBox *Text3() const;
    bool documentGone() const;

signals:
    // The searched document window closed: there is nothing to write to.
    void documentClosed();

private:
    void copyChanged(int from, int removed, int added);
    void copyBack();
    void restoreShownDocument();

    QPointer<QWidget> window_;
    QPointer<platform::TextControl> rtftext_;
    QPointer<platform::RichTextBox> text3_;
    QPointer<QTextDocument> copy_;
    QPointer<QTextDocument> ownDocument_;
    // What changed in the copy: characters before `head_` and the last
    // `tail_` characters are as they were made.
    bool copyEdited_ = false;
    int head_ = 0;
    int tail_ = 0;
    // The document itself was changed while the copy was out (a command of
    // the main window acts on it); the copy then replaces it whole.
    bool documentEdited_ = false;
    bool ended_ = false;
};

} // namespace find
