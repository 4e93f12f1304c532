/*
 * Builds a document's window from a text control, a search box laid over it and a notice bar, and
 * keeps them placed, spell-marked and wired to callbacks. Resizing and showing or hiding the
 * notice go through applyLayout, which reads the bar's hidden state, so that state has to change
 * first. Changed spelling marks and scrolling both lead to showUnderlines, which draws just the
 * stretch near the screen. Closing and right presses are handed to the callbacks, and the menu
 * methods copy the control's state onto the pop-up entries.
 */
#include "shell/DocumentWindow.h"
#include "platform/ControlError.h"
#include "platform/RichTextBox.h"
#include "platform/TamilRuns.h"
#include "platform/TextControl.h"
#include "shell/Twips.h"
#include "spell/BackgroundSpelling.h"

#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QMouseEvent>
#include <algorithm>

namespace shell {

DocumentWindow::DocumentWindow(QWidget *parent)
    : QWidget(parent), rtftext_(new platform::TextControl(this)), Text3_(new platform::RichTextBox(this)),
      unicodeBar_(new QFrame(this))
{
    unicodeBar_->setObjectName(QStringLiteral("unicodeBar"));
    unicodeBar_->setFrameShape(QFrame::StyledPanel);
    unicodeBar_->setAutoFillBackground(true);
    QPalette note = unicodeBar_->palette();
    note.setColor(QPalette::Window, QColor(255, 248, 214));
    unicodeBar_->setPalette(note);
    auto *barLayout = new QHBoxLayout(unicodeBar_);
    barLayout->setContentsMargins(8, 4, 8, 4);
    auto *message = new QLabel(QStringLiteral("This document's Tamil is Unicode text. Convert it to Quillora Tamil "
                                              "so that the keyboard layouts and Find work on it?"),
                               unicodeBar_);
    message->setWordWrap(true);
    auto *convertButton = new QPushButton(QStringLiteral("&Convert"), unicodeBar_);
    convertButton->setObjectName(QStringLiteral("unicodeBarConvert"));
    auto *keepButton = new QPushButton(QStringLiteral("&Keep Unicode"), unicodeBar_);
    keepButton->setObjectName(QStringLiteral("unicodeBarKeep"));
    barLayout->addWidget(message, 1);
    barLayout->addWidget(convertButton);
    barLayout->addWidget(keepButton);
    connect(convertButton, &QPushButton::clicked, this, &DocumentWindow::convertUnicodeTamil);
    connect(keepButton, &QPushButton::clicked, this, &DocumentWindow::dismissUnicodeConversion);
    // An explicit hide keeps the bar from appearing together with its window, as Qt shows the
    // other children then.
    unicodeBar_->hide();

    // An accepted close deletes the window, so a pointer to it must not be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    resize(twipsToPixels(8520), twipsToPixels(7005));

    Text3_->hide(); // shown only while searching in Tamil
    rtftext_->setContextMenuPolicy(Qt::PreventContextMenu);
    // Mouse presses arrive at the viewport but keys at the control itself, so eventFilter has to
    // watch both.
    rtftext_->viewport()->installEventFilter(this);
    rtftext_->installEventFilter(this);

    // A new window's page; a missing printer never stops the window loading.
    platform::skipOnFailure([this] { rtftext_->SetViewMode(1); });
    rtftext_->SetPageWidth(12240);
    rtftext_->SetPageHeight(15840);
}

// Defined here, where BackgroundSpelling is a complete type, because the unique_ptr needs that to
// delete it.
DocumentWindow::~DocumentWindow() = default;

// Replaces the checker. Destroying the old one also drops the connections made below, since it is
// the sender or the context object of each, so repeated calls don't pile up handlers.
void DocumentWindow::setSpelling(std::shared_ptr<spell::WordLists> lists)
{
    spelling_.reset();
    rtftext_->setExtraSelections({});
    if (!lists)
        return;
    spelling_ = std::make_unique<spell::BackgroundSpelling>(rtftext_->document(), std::move(lists));
    spell::BackgroundSpelling *spelling = spelling_.get();
    // Told once by hand, since positionChanged reports only later moves of the caret.
    spelling->setCaret(rtftext_->textCursor().position());
    connect(rtftext_, &platform::TextControl::positionChanged, spelling,
            [this, spelling] { spelling->setCaret(rtftext_->textCursor().position()); });
    // Marks far from the screen change nothing shown: the first check goes
    // through the whole document while the user types on one page.
    connect(spelling, &spell::BackgroundSpelling::marksChanged, this, [this](int from, int to) {
        // An overlap test with open ends: for a stretch of 100 to 400, marks changed in 390 to 410
        // redraw it, while 400 to 450 don't.
        const auto [first, last] = underlinedStretch();
        if (from < last && to > first)
            showUnderlines();
    });
    // Scrolling, zooming and paging bring other words on screen.
    connect(rtftext_->verticalScrollBar(), &QScrollBar::valueChanged, spelling, [this] { showUnderlines(); });
    connect(rtftext_->verticalScrollBar(), &QScrollBar::rangeChanged, spelling, [this] { showUnderlines(); });
    showUnderlines();
}

// Gives the start and end positions of three screen heights, from one above the viewport to one
// below it, widened to whole paragraphs. An end that falls in no block falls back to the start or
// the end of the document.
std::pair<int, int> DocumentWindow::underlinedStretch() const
{
    // Only the words on screen, and a screenful either side: every repaint
    // goes through the extra selections, and a long document has thousands.
    const int height = rtftext_->viewport()->height();
    const int from = rtftext_->positionAt(QPoint(0, -height));
    const int to = rtftext_->positionAt(QPoint(rtftext_->viewport()->width(), 2 * height));
    const QTextBlock first = rtftext_->document()->findBlock(std::max(0, from));
    const QTextBlock last = rtftext_->document()->findBlock(std::max(0, to));
    return {first.isValid() ? first.position() : 0,
            last.isValid() ? last.position() + last.length() : rtftext_->document()->characterCount()};
}

// Does nothing without a checker, so resizeEvent may call it at any time. Each call replaces the
// whole set of extra selections, which also removes lines from words that are no longer marked.
void DocumentWindow::showUnderlines()
{
    if (!spelling_)
        return;
    QTextCharFormat wavy;
    wavy.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    wavy.setUnderlineColor(Qt::red);
    QList<QTextEdit::ExtraSelection> underlines;
    const auto [from, to] = underlinedStretch();
    const QList<QTextCursor> words = spelling_->markedWords(from, to);
    underlines.reserve(words.size());
    for (const QTextCursor &word : words)
        underlines.append({word, wavy});
    rtftext_->setExtraSelections(underlines);
}

void DocumentWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Layout comes first, because the underlined stretch is measured from the viewport's new
    // height.
    applyLayout();
    showUnderlines();
}

void DocumentWindow::applyLayout()
{
    const int w = pixelsToTwips(width());
    const int h = pixelsToTwips(height());
    // 120 twips stay free on each side: a window 8520 twips wide gives a control of 8280, and a
    // right margin of 7080 below. A very narrow window stops at 0.
    const int controlWidth = std::max(0, w - 240);
    // The bar, while it shows, takes the top of the window; the text moves down.
    int top = 0;
    // Asks isHidden rather than isVisible, so a bar shown before the window itself is on screen
    // still gets its place.
    if (!unicodeBar_->isHidden()) {
        top = unicodeBar_->heightForWidth(width());
        // heightForWidth is negative when the height doesn't depend on the width; the size hint
        // serves then.
        if (top < 0)
            top = unicodeBar_->sizeHint().height();
        unicodeBar_->setGeometry(0, 0, width(), top);
    }
    rtftext_->setGeometry(twipsToPixels(120), top, twipsToPixels(controlWidth),
                          std::max(0, twipsToPixels(std::max(0, h - 400)) - top));
    // Lines of the continuous view wrap a little inside the control.
    platform::skipOnFailure([&] { rtftext_->SetRightMargin(controlWidth - 1200); });
    // Placed even while hidden, so that it covers the window as soon as it is shown.
    Text3_->setGeometry(0, 0, width(), height());
}

void DocumentWindow::offerUnicodeConversion()
{
    unicodeBar_->show();
    applyLayout();
}

bool DocumentWindow::unicodeConversionOffered() const
{
    return !unicodeBar_->isHidden();
}

void DocumentWindow::convertUnicodeTamil()
{
    platform::documents::unicodeRunsToGlyphs(*rtftext_->document());
    dismissUnicodeConversion();
}

void DocumentWindow::dismissUnicodeConversion()
{
    // Hidden before the layout runs, or the text would keep its place below the bar. The focus
    // goes back to the text, since a click may have left it on a button.
    unicodeBar_->hide();
    applyLayout();
    rtftext_->setFocus(Qt::OtherFocusReason);
}

void DocumentWindow::closeEvent(QCloseEvent *event)
{
    // Without a callback the window simply closes; an ignored event keeps it open.
    if (closeRequested && !closeRequested(this))
        event->ignore();
    else
        event->accept();
}

bool DocumentWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The checker hears of the key before the control does; the event is not consumed and still
    // types.
    if (watched == rtftext_ && spelling_
        && (event->type() == QEvent::KeyPress || event->type() == QEvent::InputMethod))
        spelling_->stepAside();
    if (watched == rtftext_->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::RightButton && popUpRequested) {
            popUpRequested(this, mouse->globalPosition().toPoint());
            // Consumed, so the control never acts on the right press itself. Without a callback
            // the press goes on to the control.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DocumentWindow::PopUpEditMenu(const PopUpEntries &e) const
{
    const bool selected = rtftext_->SelLength() != 0;
    e.enable(e.cut, selected);
    e.enable(e.copy, selected);
    e.enable(e.erase, selected);
}

void DocumentWindow::PopUpTableMenu(const PopUpEntries &e) const
{
    const bool inTable = rtftext_->TableAtInputPos() != 0;
    e.enable(e.tableAttributes, inTable);
    e.enable(e.tableDeleteLine, inTable);
    e.enable(e.tableInsert, rtftext_->TableCanInsert());
    e.enable(e.gridLines, true);
}

// Checks the entry of the current alignment and clears the other three. When the selection mixes
// alignments, or the code is out of range, the marks stay as they were.
void DocumentWindow::GeneralCheck(const PopUpEntries &e) const
{
    const QVariant alignment = rtftext_->Alignment();
    if (!alignment.isValid())
        return;
    // Ordered by code, not as PopUpEntries declares them: there center comes before right, yet
    // code 1 is right.
    QAction *const byCode[] = {e.left, e.right, e.center, e.justify}; // codes 0 left, 1 right, 2 centre, 3 justify
    const int code = alignment.toInt();
    if (code < 0 || code > 3)
        return;
    for (int i = 0; i < 4; ++i)
        byCode[i]->setChecked(i == code);
}

} // namespace shell
