// Document windows: creating, numbering, closing, the pop-up menu, and the
// bars following the text at the caret.
#include "input/KeyRouting.h"
#include "shell/DocumentWindow.h"
#include "recovery/Journal.h"
#include "shell/LanguageBar.h"
#include "shell/MainWindow.h"
#include "platform/ControlError.h"
#include "platform/Messages.h"
#include "platform/RichTextBox.h"
#include "platform/TextControl.h"

#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QToolBar>

namespace shell {

DocumentWindow *MainWindow::activeDocumentWindow() const
{
    QMdiSubWindow *sub = mdi_->activeSubWindow();
    if (!sub) {
        // While the main window is not active the area reports none; the
        // last one it activated is still the active document.
        sub = mdi_->currentSubWindow();
    }
    return sub ? qobject_cast<DocumentWindow *>(sub->widget()) : nullptr;
}

platform::TextControl *MainWindow::activeDocument() const
{
    DocumentWindow *window = activeDocumentWindow();
    return window ? window->rtftext() : nullptr;
}

QList<DocumentWindow *> MainWindow::documentWindows() const
{
    QList<DocumentWindow *> windows;
    const auto subs = mdi_->subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow *sub : subs) {
        if (auto *window = qobject_cast<DocumentWindow *>(sub->widget()))
            windows.append(window);
    }
    return windows;
}

void MainWindow::NewDocumentWindow()
{
    ++DocumentCount;
    auto *window = new DocumentWindow;
    window->setWindowTitle(QStringLiteral("Document %1").arg(DocumentCount));
    attachDocument(window);
    EnableDocumentCommands();
}

void MainWindow::attachDocument(DocumentWindow *window)
{
    platform::TextControl *rtftext = window->rtftext();
    rtftext->setKeyPressHandler([this, rtftext](platform::KeyCode &key) {
        // Where there is no text to take the format from, the key types in
        // what the bar shows, whatever moved the caret there (an undo too).
        if (!rtftext->caretOnText())
            language_->applyTypingFormat();
        KeyRouting::instance().routeDocumentKey(*rtftext, key, language_->remingtonSelected(),
                                                language_->typeSpeakSelected());
    });
    rtftext->setKeyDownHandler([this](int key, int shift) { documentKeyDown(key, shift); });
    platform::RichTextBox *text3 = window->Text3();
    text3->setKeyPressHandler(
        [this, text3](platform::KeyCode &key) { KeyRouting::instance().routeBoxKey(*text3, key, settings_); });
    connect(rtftext, &platform::TextControl::positionChanged, this, [this, window] {
        if (activeDocumentWindow() == window)
            syncCaret();
    });
    window->closeRequested = [this](DocumentWindow *w) {
        const bool closing = documentClosing(w);
        // A closing window stops being the active one: the ruler lets go.
        if (closing && linkedDocument_ == w->rtftext()) {
            linkedDocument_->SetRuler(nullptr);
            linkedDocument_ = nullptr;
        }
        return closing;
    };
    window->popUpRequested = [this](DocumentWindow *w, QPoint at) { showPopUp(w, at); };
    if (spellingAsYouType())
        window->setSpelling(wordLists());
    linkRuler(window);
    startJournal(window);

    QMdiSubWindow *sub = mdi_->addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowTitle(window->windowTitle());
    // The window menu's own shortcuts (Ctrl+W closes, on this desktop) must
    // not shadow the editor's: Ctrl+W centres text here.
    if (QMenu *systemMenu = sub->systemMenu()) {
        for (QAction *entry : systemMenu->actions())
            entry->setShortcut(QKeySequence());
    }
    sub->showMaximized();
    mdi_->setActiveSubWindow(sub);
    rtftext->setFocus(Qt::OtherFocusReason);
}

void MainWindow::EnableDocumentCommands()
{
    if (DocumentCount == 1)
        setDocumentCommandsShown(true);
}

void MainWindow::MenuDisabler()
{
    --DocumentCount;
    if (DocumentCount > 0)
        return;
    setDocumentCommandsShown(false);
}

void MainWindow::setDocumentCommandsShown(bool shown)
{
    for (const char *name : {"mnuFormat", "mnuEdit", "mnuWindow", "mnuTable"})
        menu(QString::fromLatin1(name))->menuAction()->setVisible(shown);
    for (QAction *button : std::as_const(mainButtons_)) {
        const QString key = button->data().toString();
        if (key != QLatin1String("New") && key != QLatin1String("Open"))
            setCommandEnabled(button, shown);
    }
    for (QAction *button : std::as_const(secondButtons_))
        setCommandEnabled(button, shown);
    tbToolbar2_->setEnabled(shown);
    for (const char *name : {"mnuFileSave", "mnuFileSaveAs", "mnuFileSaveUnicode", "mnuFilePrint", "mnuFileExportPdf", "mnuFind", "mnuEditFind"})
        setCommandEnabled(action(QString::fromLatin1(name)), shown);
}

bool MainWindow::documentClosing(DocumentWindow *window)
{
    if (SkipClosePrompt) {
        SkipClosePrompt = false;
        window->journal->discard();
        MenuDisabler();
        return true;
    }
    // Saved and not changed since: its file holds it all, and there is
    // nothing to ask.
    if (window->SavedName != QLatin1String("%none%") && !window->rtftext()->document()->isModified()) {
        window->journal->discard();
        MenuDisabler();
        return true;
    }
    dlgComm_.CancelError = true; // so that cancelling a save dialog is noticed
    try {
        const platform::MsgResult answer = platform::MsgBox(
            QStringLiteral("Save Before Closing?"), platform::MsgButtons::YesNoCancel,
            platform::MsgIcon::Question, window->windowTitle());
        if (answer == platform::MsgResult::Cancel)
            return false;
        if (answer == platform::MsgResult::Yes) {
            if (QMdiSubWindow *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget()))
                mdi_->setActiveSubWindow(sub);
            FileSave();
            if (!SaveSucceeded)
                return false;
        }
    } catch (const platform::ControlError &error) {
        if (error.number == platform::kCancelled)
            return false;
        // Any other failure lets the window close.
    }
    // Closed as the user chose: nothing of it is left to recover.
    window->journal->discard();
    MenuDisabler();
    return true;
}

void MainWindow::showPopUp(DocumentWindow *window, QPoint globalPosition)
{
    const PopUpEntries entries{
        action("mnuPopCut"),       action("mnuPopCopy"),      action("mnuPopPaste"),
        action("mnuPopDelete"),    action("mnuPopLAlign"),    action("mnuPopCAlign"),
        action("mnuPopRAlign"),    action("mnuPopJustify"),   action("mnuPopTabInsert"),
        action("mnuPopTabDelete"), action("mnuPopTabAttri"), action("mnuPopTabGrid"),
        [this](QAction *entry, bool on) { setCommandEnabled(entry, on); },
    };
    window->PopUpEditMenu(entries);
    window->PopUpTableMenu(entries);
    window->GeneralCheck(entries);
    addSpellingEntries(window, globalPosition);
    popUp_->popup(globalPosition);
}

void MainWindow::documentKeyDown(int key, int shift)
{
    constexpr int kCtrl = 2;
    if (shift == kCtrl && key == 'L')
        language_->toggleLanguage();
    if (shift == kCtrl)
        return;
    if (key >= 37 && key <= 40)
        syncCaret();
}

void MainWindow::documentActivated(QMdiSubWindow *sub)
{
    if (!sub)
        return;
    if (auto *window = qobject_cast<DocumentWindow *>(sub->widget())) {
        linkRuler(window);
        window->applyLayout();
        // The zoom box shows this document's zoom, not the last one's.
        const int zoom = language_->cmbZoom->findText(window->ZoomChoice);
        if (zoom >= 0 && zoom != language_->cmbZoom->currentIndex()) {
            language_->cmbZoom->setCurrentIndex(zoom);
            showZoomMarks();
        }
    }
    setWindowTitle(QStringLiteral("Quillora - %1").arg(sub->windowTitle()));
}

void MainWindow::setDocumentCaption(DocumentWindow *window, const QString &caption)
{
    window->setWindowTitle(caption);
    if (auto *sub = qobject_cast<QMdiSubWindow *>(window->parentWidget())) {
        sub->setWindowTitle(caption);
        if (sub == mdi_->activeSubWindow())
            documentActivated(sub);
    }
}

void MainWindow::syncCaret()
{
    platform::TextControl *doc = activeDocument();
    if (!doc)
        return;
    caretsync::CaretFormat format{doc->FontBold(),  doc->FontItalic(), doc->FontUnderline(),
                                  doc->FontStrikeThru(), doc->Alignment(), doc->FontSize(),
                                  doc->FontName()};
    // An empty paragraph or document, a picture or an object is no text to
    // follow: the language, face and size stay what the user last typed or
    // chose (the next key types in them: see the key handler).
    if (!doc->caretOnText()) {
        format.fontName = QVariant();
        format.fontSize = QVariant();
    }
    caretsync::SyncCaretFormat(format, *this);
}

void MainWindow::setBoldPressed(bool on) { mainButton("Bold")->setChecked(on); }
void MainWindow::setItalicPressed(bool on) { mainButton("Italic")->setChecked(on); }
void MainWindow::setUnderlinePressed(bool on) { mainButton("Underline")->setChecked(on); }
void MainWindow::setStrikeThruPressed(bool on) { secondButton("StrikeThru")->setChecked(on); }

void MainWindow::pressAlignment(int alignment)
{
    const char *byCode[] = {"Align Left", "Align Right", "Align Centre", "Justify"};
    for (int code = 0; code < 4; ++code)
        mainButton(QString::fromLatin1(byCode[code]))->setChecked(code == alignment);
}

void MainWindow::setSizeText(const QString &text) { language_->cmbFontSize->setEditText(text); }
void MainWindow::setTamilFontText(const QString &text) { language_->cmbFontTamil->setEditText(text); }
void MainWindow::setEnglishFontText(const QString &text) { language_->cmbFontEng->setEditText(text); }
bool MainWindow::tamilSelected() const { return language_->tamilSelected(); }
bool MainWindow::englishSelected() const { return language_->englishSelected(); }
void MainWindow::selectTamil() { language_->followTamil(); }
void MainWindow::selectEnglish() { language_->followEnglish(); }

} // namespace shell
