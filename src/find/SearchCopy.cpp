#include "find/SearchCopy.h"
#include "platform/RichTextBox.h"
#include "platform/TextControl.h"
#include "platform/rtf/DocumentObjects.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFragment>
#include <algorithm>

namespace find {

SearchCopy::SearchCopy(QWidget *window, platform::TextControl *rtftext, platform::RichTextBox *text3)
    : window_(window), rtftext_(rtftext), text3_(text3)
{
    if (window)
        connect(window, &QObject::destroyed, this, [this] {
            if (!ended_) {
                ended_ = true;
                emit documentClosed();
            }
        });
}

SearchCopy::~SearchCopy() = default;

platform::RichTextBox *SearchCopy::Text3() const
{
    return text3_;
}

bool SearchCopy::documentGone() const
{
    return !window_ || !rtftext_ || !text3_;
}

void SearchCopy::make()
{
    if (documentGone() || copy_)
        return;
    // A long document takes a moment to copy and lay out.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restoreCursor = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    QTextDocument *document = rtftext_->document();
    // The copy in Text3 stands in for the document: its undo history starts
    // here, and its positions are the document's.
    copy_ = document->clone(text3_);
    copy_->clearUndoRedoStacks();
    const int caret = rtftext_->textCursor().position();

    rtftext_->hide();
    text3_->show();
    text3_->raise();
    // Text3 keeps its own document for after the search (a text edit would
    // delete a document it owns when given another).
    ownDocument_ = text3_->document();
    ownDocument_->setParent(text3_);
    text3_->setDocument(copy_);
    // Laid out and read whole now rather than bit by bit while the user
    // types the word: Find Next can then show a match anywhere at once.
    copy_->documentLayout()->blockBoundingRect(copy_->lastBlock());
    text3_->PrepareSearch();
    QTextCursor c(copy_);
    c.setPosition(std::clamp(caret, 0, copy_->characterCount() - 1));
    text3_->setTextCursor(c);

    head_ = copy_->characterCount();
    tail_ = copy_->characterCount();
    connect(copy_.data(), &QTextDocument::contentsChange, this, &SearchCopy::copyChanged);
    connect(document, &QTextDocument::contentsChange, this, [this] { documentEdited_ = true; });
}

void SearchCopy::copyChanged(int from, int, int added)
{
    copyEdited_ = true;
    head_ = std::min(head_, std::max(0, from));
    tail_ = std::min(tail_, std::max(0, copy_->characterCount() - (from + added)));
}

void SearchCopy::writeBack()
{
    if (ended_)
        return;
    ended_ = true;
    if (documentGone())
        return;
    if (copy_) {
        disconnect(rtftext_->document(), nullptr, this, nullptr);
        const QTextCursor shown = text3_->textCursor();
        if (copyEdited_ || documentEdited_)
            copyBack();
        QTextDocument *document = rtftext_->document();
        const int last = document->characterCount() - 1;
        QTextCursor selection(document);
        selection.setPosition(std::clamp(shown.anchor(), 0, last));
        selection.setPosition(std::clamp(shown.position(), 0, last), QTextCursor::KeepAnchor);
        rtftext_->setTextCursor(selection);
    }
    restoreShownDocument();
    rtftext_->show();
    rtftext_->window()->activateWindow();
    rtftext_->SetFocus();
}

void SearchCopy::copyBack()
{
    QTextDocument *document = rtftext_->document();
    const QTextDocument &copy = *copy_;
    const int documentLength = document->characterCount();
    const int copyLength = copy.characterCount();

    // The changed stretch, in the document and in the copy; around it both
    // hold the same text in the same formats. Only it is replaced, so the
    // rest of the document stays exactly as it was.
    bool whole = documentEdited_;
    int start = std::min(head_, std::min(documentLength, copyLength) - 1);
    int tail = std::max(1, tail_);
    if (!whole) {
        QTextCursor d(document);
        d.setPosition(start);
        d.setPosition(std::max(start, documentLength - tail), QTextCursor::KeepAnchor);
        QTextCursor c(copy_);
        c.setPosition(start);
        c.setPosition(std::max(start, copyLength - tail), QTextCursor::KeepAnchor);
        // Edits in two cells of one table select cells, not text, and no
        // piece of text can stand in for them: the copy then goes back whole.
        whole = d.hasComplexSelection() || c.hasComplexSelection();
    }
    if (whole) {
        start = 0;
        tail = 1;
    }
    const int documentEnd = std::max(start, documentLength - tail);
    const int copyEnd = std::max(start, copyLength - tail);

    QTextCursor source(copy_);
    source.setPosition(start);
    source.setPosition(copyEnd, QTextCursor::KeepAnchor);
    const QTextDocumentFragment piece(source);

    QTextCursor edit(document);
    edit.beginEditBlock();
    edit.setPosition(start);
    edit.setPosition(documentEnd, QTextCursor::KeepAnchor);
    if (piece.isEmpty())
        edit.removeSelectedText();
    else
        edit.insertFragment(piece);
    // Pictures the copy gained (pasted into Text3) go back with it.
    rtf::copyPictures(copy, start, copyEnd, copy, *document);
    edit.endEditBlock();
}

void SearchCopy::restoreShownDocument()
{
    // Text3 goes back to its own document, empty.
    if (ownDocument_) {
        ownDocument_->clear();
        text3_->setDocument(ownDocument_);
    } else {
        text3_->clear();
    }
    text3_->hide();
    delete copy_.data();
}

} // namespace find
