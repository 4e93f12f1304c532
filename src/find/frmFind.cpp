/*
 * Lets the user find and replace text in the copy of the document that SearchCopy holds, without
 * blocking other windows. The constructor builds the controls and then hooks up key routing and
 * signals; one of the two Show methods brings the dialog up. Find Next selects a match in the
 * copy, and that selection is both what Replace acts on and where the next search goes on from.
 * Closing leads to closeEvent, which has the copy written back once, unless the document window
 * has already gone.
 */
#include "find/frmFind.h"
#include "find/SearchCopy.h"
#include "input/KeyRouting.h"
#include "inputstate/clsCommon.h"
#include "platform/ControlError.h"
#include "platform/Messages.h"
#include "platform/RichTextBox.h"
#include "platform/SettingsStore.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

namespace find {
namespace {

// A twip is 1/1440 inch, so at 96 dpi 1440 gives 96 pixels and 5550 gives 370. With no primary
// screen, 96 dpi is assumed.
int twips(int value)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
    return qRound(value * dpi / 1440.0);
}

QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(twips(left), twips(top), twips(width), twips(height));
}

// A rectangle outline of the dialog's designed frame.
class RectangleShape : public QWidget {
public:
    RectangleShape(const QColor &colour, const QRect &where, QWidget *parent) : QWidget(parent), colour_(colour)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(where);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(colour_);
        // With a one-pixel pen, drawRect covers one pixel more than the given width and height, so
        // the rectangle is shrunk to keep its right and bottom edges inside the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    QColor colour_;
};

QLabel *label(const QString &caption, const QRect &where, QWidget *parent)
{
    auto *l = new QLabel(caption, parent);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25);
    font.setBold(true);
    l->setFont(font);
    l->setAttribute(Qt::WA_TranslucentBackground);
    l->setGeometry(where);
    return l;
}

QPushButton *button(const QString &caption, const QRect &where, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setGeometry(where);
    return b;
}

platform::RichTextBox *box(const QRect &where, QWidget *parent)
{
    auto *b = new platform::RichTextBox(parent);
    b->setGeometry(where);
    // One line: Enter belongs to the default button, Tab moves on.
    b->setLineWrapMode(QTextEdit::NoWrap);
    b->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    b->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    b->setTabChangesFocus(true);
    return b;
}

} // namespace

QString frmFind::finishedText()
{
    return QStringLiteral("Marvoth Has Finished Searching The Document");
}

QString frmFind::finishedTitle()
{
    return QStringLiteral("Finished Searching");
}

// Takes ownership of the copy, which therefore dies with the dialog; the settings are kept by
// reference and must outlive it. The event filter loop further down reaches just the children that
// exist by then, so a new control has to be created above it.
frmFind::frmFind(std::unique_ptr<SearchCopy> copy, platform::SettingsStore &settings, const QString &tamilFont,
                 QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      copy_(std::move(copy)), settings_(settings)
{
    // Closing also deletes the dialog, so it must be created with new, and no pointer to it may be
    // used once the deletion has run.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setWindowTitle(QStringLiteral("Find & Replace Text"));
    setWindowIcon(QApplication::windowIcon());
    setFixedSize(twips(5550), twips(2250));

    // Siblings stack in order of creation, so the two outlines are made first to lie beneath the
    // labels and boxes.
    new RectangleShape(palette().color(QPalette::Dark), twipsRect(0, 120, 5535, 1590), this);
    new RectangleShape(Qt::white, twipsRect(30, 135, 5480, 1560), this);

    Label1 = label(QStringLiteral("F&ind What:"), twipsRect(195, 480, 855, 255), this);
    Text1 = box(twipsRect(1440, 240, 3975, 615), this);
    Label1->setBuddy(Text1);
    Label2 = label(QStringLiteral("&Replace With:"), twipsRect(240, 1200, 1215, 255), this);
    Text2 = box(twipsRect(1440, 960, 3975, 615), this);
    Label2->setBuddy(Text2);
    chkMatchLetters = new QCheckBox(QStringLiteral("Match &letters"), this);
    // In the gap between the two labels, in their face but not bold, so it
    // fits beside the boxes.
    QFont small(QStringLiteral("Arial"));
    small.setPointSizeF(8.25);
    chkMatchLetters->setFont(small);
    chkMatchLetters->setGeometry(twipsRect(45, 870, 1380, 255));
    chkMatchLetters->setToolTip(QStringLiteral("Find the same Tamil letters however their glyphs spell them"));

    FindNext = button(QStringLiteral("&Find Next"), twipsRect(120, 1800, 1215, 375), this);
    FindNext->setDefault(true);
    Close = button(QStringLiteral("&Close"), twipsRect(1440, 1800, 1215, 375), this);
    ReplaceAll = button(QStringLiteral("Replace &All"), twipsRect(2760, 1800, 1215, 375), this);
    // Both replace buttons stay disabled until Find Next has a match selected.
    ReplaceAll->setEnabled(false);
    Replace = button(QStringLiteral("&Replace"), twipsRect(4080, 1800, 1215, 375), this);
    Replace->setEnabled(false);

    setTabOrder(Text1, Text2);
    setTabOrder(Text2, FindNext);

    // What is typed into the empty boxes shows in the Tamil font.
    if (clsCommon::instance().LangFlag == clsCommon::kTamil) {
        for (platform::RichTextBox *b : {Text1, Text2}) {
            platform::skipOnFailure([&] { b->SetSelFontName(tamilFont); });
            platform::skipOnFailure([&] { b->SetSelFontSize(22); });
            QFont font = b->document()->defaultFont();
            font.setFamily(tamilFont);
            font.setPointSize(22);
            b->document()->setDefaultFont(font);
        }
    }
    for (platform::RichTextBox *b : {Text1, Text2})
        b->setKeyPressHandler([this, b](platform::KeyCode &key) { RouteFindKey(*b, key); });

    // The dialog sees every key first (Escape closes it from anywhere).
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);

    connect(FindNext, &QPushButton::clicked, this, &frmFind::FindNext_Click);
    connect(Replace, &QPushButton::clicked, this, &frmFind::Replace_Click);
    connect(ReplaceAll, &QPushButton::clicked, this, &frmFind::ReplaceAll_Click);
    connect(Close, &QPushButton::clicked, this, &QWidget::close);
    // unloaded_ is set before close(), so that closeEvent neither writes back nor emits unloaded()
    // a second time.
    connect(copy_.get(), &SearchCopy::documentClosed, this, [this] {
        // Nothing is left to write to: the dialog goes, the copy with it.
        unloaded_ = true;
        emit unloaded();
        close();
    });

    // Centres the dialog: at 370 by 150 pixels its own centre is (184, 74), so on a free area of
    // 1920 by 1040 from the origin it moves to (775, 445).
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// Defined here, where SearchCopy is a complete type, because the header just forward-declares it
// and unique_ptr needs the full type to delete it.
frmFind::~frmFind() = default;

void frmFind::RouteFindKey(platform::EditTarget &target, platform::KeyCode &key)
{
    KeyRouting::instance().routeBoxKey(target, key, settings_);
}

void frmFind::ShowFindOnly()
{
    Label2->hide();
    Text2->hide();
    Replace->hide();
    ReplaceAll->hide();
    showAt(false);
}

void frmFind::ShowFindAndReplace()
{
    Label2->show();
    Text2->show();
    Replace->show();
    ReplaceAll->show();
    showAt(true);
}

void frmFind::showAt(bool)
{
    show();
    raise();
    activateWindow();
    Text1->setFocus(Qt::OtherFocusReason);
}

// Must go by the same check box as findOptions(): letters are to be searched for with the
// letter-matching flag, glyph codes without it.
QString frmFind::findText() const
{
    return chkMatchLetters->isChecked() ? Text1->Letters() : Text1->Text();
}

int frmFind::findOptions() const
{
    return platform::kFindMatchCase | (chkMatchLetters->isChecked() ? platform::kFindMatchLetters : 0);
}

// The first search after opening, or after the end was reached, moves the selection to the start
// of the copy. Later ones carry on from the selection, wherever the user or a replacement has left
// it.
void frmFind::FindNext_Click()
{
    platform::RichTextBox *text3 = copy_->Text3();
    const QString what = findText();
    if (!text3 || what.isEmpty())
        return;
    if (!SearchStarted) {
        platform::skipOnFailure([&] { text3->SetSelStart(0); });
        SearchStarted = true;
    }
    // Starts just behind the selection, so the match on show isn't found again: with 4 characters
    // selected at position 10, the search begins at 14.
    const platform::FoundText found =
        text3->FindText(what, text3->SelStart() + text3->SelLength(), -1, findOptions());
    if (found.found()) {
        Replace->setEnabled(true);
        ReplaceAll->setEnabled(true);
        platform::skipOnFailure([&] { text3->SetSelStart(found.position); });
        platform::skipOnFailure([&] { text3->SetSelLength(found.length); });
        // The match shows selected in the copy while the keyboard stays in
        // the find box: Enter again means Find Next again, never a
        // paragraph break typed over the match.
        text3->ensureCursorVisible();
        activateWindow();
        Text1->setFocus(Qt::OtherFocusReason);
        return;
    }
    platform::MsgBox(finishedText(), platform::MsgButtons::OK, platform::MsgIcon::Information, finishedTitle());
    // The next Find Next starts over from the top, and with no current match there is nothing for
    // the replace buttons to act on.
    SearchStarted = false;
    Replace->setEnabled(false);
    ReplaceAll->setEnabled(false);
}

// Works on whatever is selected in the copy, and does nothing without a selection. The buttons
// then go off until another Find Next succeeds, so a second click can't replace the text just put
// in.
void frmFind::Replace_Click()
{
    platform::RichTextBox *text3 = copy_->Text3();
    if (!text3 || text3->SelLength() <= 0)
        return;
    platform::skipOnFailure([&] { text3->SetSelText(Text2->Text()); });
    Replace->setEnabled(false);
    ReplaceAll->setEnabled(false);
}

void frmFind::ReplaceAll_Click()
{
    platform::RichTextBox *text3 = copy_->Text3();
    const QString what = findText();
    if (!text3 || what.isEmpty())
        return;
    // Passes the start of the selection, not its end, so the match on show is within the range
    // too.
    text3->ReplaceAll(what, Text2->Text(), text3->SelStart(), findOptions());
}

// Sends QDialog's own way of dismissing through close(), so that closeEvent gets to write the copy
// back.
void frmFind::reject()
{
    close();
}

// Doesn't call QDialog::closeEvent, which would call reject() and so close() again. The flag is
// set first, so a close arriving during the write-back or from a slot of unloaded() doesn't repeat
// the work; the signal comes last, when the document has its text again.
void frmFind::closeEvent(QCloseEvent *event)
{
    if (!unloaded_) {
        unloaded_ = true;
        copy_->writeBack();
        emit unloaded();
    }
    event->accept();
}

bool frmFind::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape) {
            close();
            return true;
        }
        // An Alt chord that no enabled button took (Replace All before a
        // match is found) must not type its letter into a box.
        const bool box = watched == Text1 || watched == Text2;
        // Ctrl+Alt is let through because Windows reports AltGr that way, and AltGr types ordinary
        // characters on many keyboards.
        if (box && (key->modifiers() & Qt::AltModifier) && !(key->modifiers() & Qt::ControlModifier)
            && !key->text().isEmpty()) {
            return true;
        }
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && box && key->modifiers() == Qt::NoModifier) {
            // Pressing the button in code takes the same path as a mouse click, and returning true
            // keeps the key from reaching the box as a line break.
            FindNext->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace find
