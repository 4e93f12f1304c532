#pragma once
#include <utility>
// frmDocument: one open document inside the main window.
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class QAction;
class QFrame;

namespace platform {
class TextControl;
class RichTextBox;
} // namespace platform

namespace recovery {
class DocumentJournal;
} // namespace recovery

namespace spell {
class BackgroundSpelling;
class WordLists;
} // namespace spell

namespace shell {

// The pop-up menu entries the document prepares before it is shown.
struct PopUpEntries {
    QAction *cut, *copy, *paste, *erase;
    QAction *left, *center, *right, *justify;
    QAction *tableInsert, *tableDeleteLine, *tableAttributes, *gridLines;
    // Enables or disables an entry as the main window allows its commands.
    std::function<void(QAction *, bool)> enable;
};

class DocumentWindow : public QWidget {
    Q_OBJECT
public:
    explicit DocumentWindow(QWidget *parent = nullptr);
    ~DocumentWindow() override;

    platform::TextControl *rtftext() const { return rtftext_; }
    platform::RichTextBox *Text3() const { return Text3_; }

    // Where and how the document is to be saved: "%none%" until it has a file.
    QString SavedName = QStringLiteral("%none%");
    QString SavedFormat = QStringLiteral("%none%");
    // A recovered document's old file and format, as its journal named them.
    // The journal could have been written by anyone who can write the
    // recovery folder, so the name is only offered: the first save asks
    // before writing there.
    QString RecoveredFrom;
    QString RecoveredFormat;
    // The zoom box's choice for this document ("100 %", "Fit Width"...),
    // shown again whenever the document becomes the active one.
    QString ZoomChoice = QStringLiteral("100 %");

    // The controls' places for the window's size, as every resize sets them.
    void applyLayout();

    // The bar above the text that offers to turn the document's Unicode
    // Tamil into glyph text, so that the layouts and find work on it. It
    // asks nothing and blocks nothing: the user may type on and ignore it.
    void offerUnicodeConversion();
    bool unicodeConversionOffered() const;
    // The bar's Convert: one edit, which Undo takes back. Closes the bar.
    void convertUnicodeTamil();
    void dismissUnicodeConversion();

    void PopUpEditMenu(const PopUpEntries &entries) const;
    void PopUpTableMenu(const PopUpEntries &entries) const;
    void GeneralCheck(const PopUpEntries &entries) const;

    // The autosave journal of the document, for recovery after a crash.
    recovery::DocumentJournal *journal = nullptr;

    // Spell checking as you type against `lists` and the dictionaries: the
    // misspelt words get a red wavy line drawn over the text, never written
    // into the document. nullptr stops it and takes the lines away.
    void setSpelling(std::shared_ptr<spell::WordLists> lists);
    spell::BackgroundSpelling *spelling() const { return spelling_.get(); }

    // Asked when the window is about to close: true lets it close.
    std::function<bool(DocumentWindow *)> closeRequested;
    // A right press in the document, at a global position.
    std::function<void(DocumentWindow *, QPoint)> popUpRequested;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The spelling marks near the part of the document on screen, as the
    // control's underlines.
    void showUnderlines();
    // The stretch of the document whose misspelt words are underlined.
    std::pair<int, int> underlinedStretch() const;

    platform::TextControl *rtftext_;
    platform::RichTextBox *Text3_;
    QFrame *unicodeBar_;
    std::unique_ptr<spell::BackgroundSpelling> spelling_;
};

} // namespace shell
