// Which command each menu entry and toolbar button runs, and the state a menu
// shows when it opens.
#include "shell/DocumentWindow.h"
#include "shell/Formatting.h"
#include "shell/LanguageBar.h"
#include "shell/MainWindow.h"
#include "shell/ScreenPointer.h"
#include "shell/WindowArrangement.h"
#include "platform/TextControl.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>

namespace shell {

// Connects menu entries and toolbar buttons to their commands, and sets the ticks and enabled
// states a menu shows as it opens. wireCommands() needs the menus and bars to exist, and its last
// step disables every plain entry and button without the "wired" mark, so wiring has to come
// before that step. Commands ask for the active document when they run, and most format changes
// then refresh the bars through syncCaret(). Later, prepareMenu() reads the active document each
// time a menu opens, and fillWindowMenu() rebuilds the list of windows.
void MainWindow::wireCommands()
{
    using formatting::Toggle;
    // Looked up again at each use, so a command acts on the document active at the click, not at
    // wiring; the result may be null.
    const auto doc = [this] { return activeDocument(); };
    // Every formatting command ends with the bars showing the new format.
    const auto format = [this](std::function<void()> change) {
        // The returned function owns its copy of the change, as it runs long after this call. If
        // the change throws, syncCaret() is not reached.
        return [this, change = std::move(change)] {
            change();
            syncCaret();
        };
    };

    // File
    wire("mnuFileNew", [this] { newCommand(); });
    wire("mnuFileOpen", [this] { OpenDocument(QString()); });
    wire("mnuFileSave", [this] { FileSave(); });
    wire("mnuFileSaveAs", [this] { FileSaveAs(); });
    wire("mnuFileSaveUnicode", [this] { FileSaveAsUnicode(); });
    wire("mnuFileExit", [this] { exitCommand(); });
    for (int i = 0; i < 4; ++i) {
        const QString name = QStringLiteral("MnuFilemru(%1)").arg(i);
        // The path is the entry's text, read at the click, so the command follows the list of
        // recent files without being wired again.
        wire(name, [this, name] { OpenDocument(action(name)->text()); });
    }
    wire("mnuInsile", [this] { InsertTextFile(); });

    // Edit, and the pop-up menu's twins
    wire("mnuUndo", [doc] { formatting::undo(doc()); });
    wire("mnuEditRedo", [doc] { formatting::redo(doc()); });
    wire("mnuEditCut", [doc] { formatting::cut(doc()); });
    wire("mnuEditCopy", [doc] { formatting::copy(doc()); });
    wire("mnuEditPaste", [doc] { formatting::paste(doc()); });
    wire("mnuEditPasteUnicode", [doc] { formatting::pasteAsUnicode(doc()); });
    wire("mnuEditSelect", [doc] { formatting::selectAll(doc()); });
    wire("mnuEditClear", [doc] { formatting::clearSelection(doc()); });
    wire("mnuPopCut", [doc] { formatting::cut(doc()); });
    wire("mnuPopCopy", [doc] { formatting::copy(doc()); });
    wire("mnuPopPaste", [doc] { formatting::paste(doc()); });
    wire("mnuPopDelete", [doc] { formatting::clearSelection(doc()); });
    // The entry's check has already flipped with the click.
    wire("mnuEditSpell", [this] { setSpellingAsYouType(action("mnuEditSpell")->isChecked()); });

    // Languages
    wire("mnuLangsTam", [this] { language_->menuTamil(); });
    wire("mnuLangsEng", [this] { language_->menuEnglish(); });
    wire("mnuEditLayRem", [this] { language_->menuRemingtonLayout(); });
    wire("mnuEditLayRom", [this] { language_->menuTypeSpeakLayout(); });

    // Format
    wire("mnuFormFonts", format([doc] { formatting::fonts(doc()); }));
    wire("mnuPopFont", format([doc] { formatting::fonts(doc()); }));
    wire("mnuFormBol", format([doc] { formatting::toggle(doc(), Toggle::Bold); }));
    wire("mnuFormIta", format([doc] { formatting::toggle(doc(), Toggle::Italic); }));
    wire("mnuFormUnd", format([doc] { formatting::toggle(doc(), Toggle::Underline); }));
    wire("mnuFormStrk", format([doc] { formatting::toggle(doc(), Toggle::StrikeThru); }));
    // The codes are those setAlignment() takes: 0 left, 1 right, 2 centre, 3 justified. The rows
    // are not in code order, so keep each code with its names.
    const struct { const char *menu, *popUp; int code; } alignments[] = {
        {"mnuLAlign", "mnuPopLAlign", 0}, {"mnuCenAlign", "mnuPopCAlign", 2},
        {"mnuRAlign", "mnuPopRAlign", 1}, {"mnuJustify", "mnuPopJustify", 3},
    };
    for (const auto &a : alignments) {
        // The code is copied into the command, because the table is local and gone by the time the
        // command runs.
        wire(a.menu, format([doc, code = a.code] { formatting::setAlignment(doc(), code); }));
        wire(a.popUp, format([doc, code = a.code] { formatting::setAlignment(doc(), code); }));
    }
    // The colour commands are not wrapped in format(), so they do not end with syncCaret(); the
    // setters the caret synchronisation writes to include none for colour.
    wire("mnuFormCol", [this, doc] { formatting::textColour(doc(), dlgComm_); });
    wire("mnuFormTxTBk", [this, doc] { formatting::textBackground(doc(), dlgComm_, formatting::Source::Menu); });
    wire("mnuTabLeft", [this] { chooseTab(1, "mnuTabLeft"); });
    wire("mnuTabRight", [this] { chooseTab(2, "mnuTabRight"); });
    wire("mnuTabCenter", [this] { chooseTab(3, "mnuTabCenter"); });
    wire("mnuTabDecimal", [this] { chooseTab(4, "mnuTabDecimal"); });

    // View: each bar entry shows or hides its bars and carries the mark.
    const auto toggleBars = [this](const char *entry, QList<QWidget *> bars) {
        // The entry name is kept as a bare pointer and read at each click, so callers must pass a
        // string literal.
        wire(entry, [this, entry, bars] {
            QAction *mark = action(QString::fromLatin1(entry));
            // The entry's check has already flipped with the click.
            for (QWidget *bar : bars)
                bar->setVisible(mark->isChecked());
        });
    };
    // The bar pointers are copied at this point, so buildToolbars() must have set them already;
    // otherwise the command would hold null.
    toggleBars("mnuViewToolB", {tbToolbar_, tbBar2_});
    toggleBars("mnuViewLangBar", {tbToolbar2_});
    toggleBars("mnuViewStatus", {statusBar()});
    // These calls wire further groups of commands and must stay above the sweep at the end, which
    // would otherwise disable their entries.
    wireView();
    wireHelp();
    wireInsert();
    wireFind();
    wirePrint();

    // Window
    wire("mnuWinCascade", [this] { mdi_->cascadeSubWindows(); });
    wire("mnuWinTileH", [this] { tileHorizontally(mdi_); });
    wire("mnuWinTileV", [this] { tileVertically(mdi_); });
    wire("mnuWinArrange", [this] { arrangeIcons(mdi_); });

    // The main toolbar, by key.
    wireButton(mainButtons_, mainDispatch_, "New", [this] { newCommand(); });
    wireButton(mainButtons_, mainDispatch_, "Open", [this] { OpenDocument(QString()); });
    wireButton(mainButtons_, mainDispatch_, "Save", [this] { FileSave(); });
    wireButton(mainButtons_, mainDispatch_, "Cut", [doc] { formatting::cut(doc()); });
    wireButton(mainButtons_, mainDispatch_, "Copy", [doc] { formatting::copy(doc()); });
    wireButton(mainButtons_, mainDispatch_, "Paste", [doc] { formatting::paste(doc()); });
    wireButton(mainButtons_, mainDispatch_, "Undo", [doc] { formatting::undo(doc()); });
    wireButton(mainButtons_, mainDispatch_, "Bold", format([doc] { formatting::toggle(doc(), Toggle::Bold); }));
    wireButton(mainButtons_, mainDispatch_, "Italic", format([doc] { formatting::toggle(doc(), Toggle::Italic); }));
    wireButton(mainButtons_, mainDispatch_, "Underline",
               format([doc] { formatting::toggle(doc(), Toggle::Underline); }));
    wireButton(mainButtons_, mainDispatch_, "Color", [this, doc] { formatting::textColour(doc(), dlgComm_); });
    wireButton(mainButtons_, mainDispatch_, "Align Left", format([doc] { formatting::setAlignment(doc(), 0); }));
    wireButton(mainButtons_, mainDispatch_, "Align Centre", format([doc] { formatting::setAlignment(doc(), 2); }));
    wireButton(mainButtons_, mainDispatch_, "Align Right", format([doc] { formatting::setAlignment(doc(), 1); }));
    wireButton(mainButtons_, mainDispatch_, "Justify", format([doc] { formatting::setAlignment(doc(), 3); }));
    wireMail();

    // The second toolbar, by key.
    wireButton(secondButtons_, secondDispatch_, "HighLight",
               [this, doc] { formatting::textBackground(doc(), dlgComm_, formatting::Source::Button); });
    // The tab buttons pass the name of the matching menu entry, so that the menu's tick follows a
    // choice made on the toolbar.
    wireButton(secondButtons_, secondDispatch_, "LTab", [this] { chooseTab(1, "mnuTabLeft"); });
    wireButton(secondButtons_, secondDispatch_, "RTab", [this] { chooseTab(2, "mnuTabRight"); });
    wireButton(secondButtons_, secondDispatch_, "DTab", [this] { chooseTab(4, "mnuTabDecimal"); });
    wireButton(secondButtons_, secondDispatch_, "CTab", [this] { chooseTab(3, "mnuTabCenter"); });
    // The click has already flipped the button, so its state is the one wanted and is set as it
    // is; the menu entry toggles the document's format instead.
    wireButton(secondButtons_, secondDispatch_, "StrikeThru", [this, doc] {
        formatting::setStrikeThru(doc(), secondButton("StrikeThru")->isChecked());
    });

    // Whatever is not wired yet belongs to a command still to be built.
    for (QAction *entry : std::as_const(actions_)) {
        // An entry that opens a submenu is spared, since disabling it would shut off every command
        // inside, wired or not.
        if (!entry->menu() && !entry->property("wired").toBool())
            entry->setEnabled(false);
    }
    // The hashes are listed by address so that the loop walks the members themselves and does not
    // copy them.
    for (const auto *bar : {&mainButtons_, &secondButtons_}) {
        for (QAction *button : *bar) {
            if (!button->property("wired").toBool())
                button->setEnabled(false);
        }
    }
}

// Sets the tab type for new tabs and moves the tick among the four menu entries. The type and the
// entry name must agree, as nothing here checks one against the other.
void MainWindow::chooseTab(int type, const QString &menuEntry)
{
    formatting::setTabType(activeDocument(), type);
    // Every entry is set, not just the chosen one: clicking an entry that was already ticked has
    // just unticked it, and this puts the tick back. With "mnuTabDecimal" that one is ticked and
    // the other three are cleared.
    for (const char *entry : {"mnuTabLeft", "mnuTabRight", "mnuTabDecimal", "mnuTabCenter"})
        action(QString::fromLatin1(entry))->setChecked(menuEntry == QLatin1String(entry));
}

void MainWindow::newCommand()
{
    {
        // The inner block limits the life of the busy pointer to the creation of the window.
        ScreenPointer busy(Qt::WaitCursor);
        NewDocumentWindow();
    }
    if (auto *doc = activeDocument()) {
        // Font and size are tried separately, so a face that cannot be set does not keep the size
        // from being applied.
        platform::skipOnFailure([&] { doc->SetFontName(language_->cmbFontTamil->currentText()); });
        platform::skipOnFailure([&] { doc->SetFontSize(language_->cmbFontSize->currentText()); });
    }
}

void MainWindow::exitCommand()
{
    // close() sends a close event, so closeEvent() still decides whether the window goes.
    close();
}

// Runs just before a menu of the menu bar appears, with its object name. The Format and Table
// menus are left as they were when no document is open.
void MainWindow::prepareMenu(const QString &name)
{
    auto *doc = activeDocument();
    if (name == QLatin1String("mnuEdit")) {
        // Without a document, or with an empty selection, Cut and Copy are both switched off.
        const bool selected = doc && doc->SelLength() != 0;
        setCommandEnabled(action("mnuEditCut"), selected);
        setCommandEnabled(action("mnuEditCopy"), selected);
    } else if (name == QLatin1String("mnuFormat") && doc) {
        setCommandEnabled(action("mnuFormatImage"), doc->ObjectCurrent());
        const QVariant alignment = doc->Alignment();
        // An invalid value, which carries no single alignment, becomes -1; the range test then
        // fails and the four ticks stay as they are.
        const int code = alignment.isValid() ? alignment.toInt() : -1;
        if (code >= 0 && code <= 3) {
            // The position in this array is the alignment code, so the order matters: code 2 ticks
            // "mnuCenAlign" and clears the others.
            const char *byCode[] = {"mnuLAlign", "mnuRAlign", "mnuCenAlign", "mnuJustify"};
            for (int i = 0; i < 4; ++i)
                action(QString::fromLatin1(byCode[i]))->setChecked(i == code);
        }
        // An invalid value counts as off, so the entry is then shown without a tick.
        const auto on = [](const QVariant &v) { return v.isValid() && v.toBool(); };
        action("mnuFormBol")->setChecked(on(doc->FontBold()));
        action("mnuFormIta")->setChecked(on(doc->FontItalic()));
        action("mnuFormUnd")->setChecked(on(doc->FontUnderline()));
        action("mnuFormStrk")->setChecked(on(doc->FontStrikeThru()));
    } else if (name == QLatin1String("mnuTable") && doc) {
        const bool inTable = doc->TableAtInputPos() != 0;
        setCommandEnabled(action("mnuTableAttri"), inTable);
        setCommandEnabled(action("mnuTableDeLine"), inTable);
        setCommandEnabled(action("mnuTableInsert"), doc->TableCanInsert());
        // Passing true does not force the entry on: setCommandEnabled() still keeps it disabled
        // unless it was wired.
        setCommandEnabled(action("mnuTableGLines"), true);
        prepareTableMenu(doc);
    } else if (name == QLatin1String("mnuView")) {
        showZoomMarks();
    } else if (name == QLatin1String("mnuLangs")) {
        language_->languagesMenuOpening();
    } else if (name == QLatin1String("mnuWindow")) {
        fillWindowMenu();
    }
}

void MainWindow::fillWindowMenu()
{
    QMenu *windowMenu = menu("mnuWindow");
    // The entries of the last opening go first, or the list would grow each time the menu opens.
    for (QAction *entry : std::as_const(windowListEntries_)) {
        windowMenu->removeAction(entry);
        delete entry;
    }
    // Cleared before the early return below, so that no pointers to deleted entries remain when
    // there are no windows.
    windowListEntries_.clear();
    // Creation order keeps a window's number the same when another window is activated; closing
    // one moves the later ones up.
    const QList<QMdiSubWindow *> windows = mdi_->subWindowList(QMdiArea::CreationOrder);
    if (windows.isEmpty())
        return;
    // The separator is kept in the list as well, so the next opening removes it along with the
    // entries.
    windowListEntries_.append(windowMenu->addSeparator());
    int number = 0;
    for (QMdiSubWindow *window : windows) {
        // The ampersand makes the first digit the access key: a first window titled "Document 1"
        // is listed as "1 Document 1" and answers to 1. The title is filled in last, so a percent
        // sign in it is not taken for a placeholder.
        QAction *entry = windowMenu->addAction(QStringLiteral("&%1 %2").arg(++number).arg(window->windowTitle()));
        entry->setCheckable(true);
        entry->setChecked(window == mdi_->activeSubWindow());
        connect(entry, &QAction::triggered, this, [this, window] { mdi_->setActiveSubWindow(window); });
        windowListEntries_.append(entry);
    }
}

} // namespace shell
