#pragma once
// frmMain: the main window that holds every document window, the bars, the
// status bar and the shared common dialog.
#include "shell/CaretSync.h"
#include "shell/ScreenPointer.h"
#include "platform/CommonDialog.h"
#include "platform/SettingsStore.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>

class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;

namespace platform {
class Ruler;
class TextControl;
}
namespace spell {
class SpellChecker;
class WordLists;
struct Mark;
} // namespace spell
namespace shell::files {
class RecentFiles;
}
namespace recovery {
class Session;
struct JournalEntry;
}
namespace find {
class FindCommands;
}

namespace shell {

class DocumentWindow;
class LanguageBar;
class StatusPanels;

class MainWindow : public QMainWindow, private caretsync::FormatBars {
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // The start-up sequence: settings, Document 1, font lists, view settings,
    // Tamil typing with the first fonts and size 24.
    void load();

    void NewDocumentWindow();
    void EnableDocumentCommands();
    void MenuDisabler();
    // Opens a file in a new document window; an empty path asks for one.
    void OpenDocument(const QString &path);
    void AddRecentFile(const QString &path);
    void LoadRecentFiles();
    // Saves the active document where it came from (asking for a name when
    // it has none); sets SaveSucceeded to whether it was written.
    void FileSave();
    // Saves the active document under a name the user chooses.
    void FileSaveAs();
    // Writes a copy of the active document with its Tamil as Unicode in the
    // Unicode face (RTF, text, HTML, ODT or PDF); the document itself and
    // where it is saved stay as they are.
    void FileSaveAsUnicode();
    // Inserts a file the user chooses at the caret of the active document.
    void InsertTextFile();
    // Asks for a picture with `dlgFile` and inserts it into `txText`: in the
    // line, or fixed `nLeft` twips from the text's left edge and `nTop`
    // twips below the top of what the window shows.
    void InsertImage(bool bInsertAsCharacter, platform::TextControl *txText, platform::CommonDialog &dlgFile,
                     int nLeft, int nTop);
    // Inserts an embedded file the user picks, in the line or fixed as above.
    void InsertObject(bool bInsertAsCharacter, platform::TextControl *txText, int nLeft, int nTop);

    DocumentWindow *activeDocumentWindow() const;
    platform::TextControl *activeDocument() const;
    QList<DocumentWindow *> documentWindows() const;

    int DocumentCount = 0;
    bool SkipClosePrompt = false;
    bool SaveSucceeded = false;

    platform::SettingsStore &settings() { return settings_; }
    platform::CommonDialog &dlgComm() { return dlgComm_; }
    LanguageBar &languageBar() const { return *language_; }
    StatusPanels &statusPanels() const { return *status_; }
    QMenu *menu(const QString &name) const { return menus_.value(name); }
    QAction *action(const QString &name) const { return actions_.value(name); }
    QAction *mainButton(const QString &key) const { return mainButtons_.value(key); }
    QAction *secondButton(const QString &key) const { return secondButtons_.value(key); }
    QToolBar *mainToolbar() const { return tbToolbar_; }
    find::FindCommands &findCommands() const { return *find_; }
    platform::Ruler *ruler() const { return ruler_; }
    QMdiArea *documentArea() const { return mdi_; }

    // What an internal error of the measurement units does: the message, an
    // offer to save each document, then the end of the program.
    void internalError(const QString &message);
    // Ends the program at once; tests put something milder here.
    std::function<void()> endProgram;

    // The page setup dialog and the print preview while they are open.
    QWidget *pageSetupDialog() const { return pageSetup_; }
    QWidget *printPreview() const { return printPreview_; }

    // Spell checking as you type in every document, on or off; the choice is
    // stored as "SpellAsYouType".
    void setSpellingAsYouType(bool on);
    bool spellingAsYouType() const;

    // The menu states that opening a menu shows, as the menu bar runs them.
    void prepareMenu(const QString &name);
    // A right press on the main toolbar at a point in its own pixels.
    void toolbarRightPress(QPoint position);
    // A toolbar button click, dispatched on the button's key by exact comparison.
    void tbToolbarClick(const QString &key);
    void tbBar2Click(const QString &key);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Saves a recovered document to the file its journal named, once the user
    // has seen that path and said so; else as a new file.
    void saveRecovered(DocumentWindow *window);
    // Writes the active document to `path`, which becomes its file.
    void saveActiveDocumentAs(DocumentWindow *window, const QString &path, int format);
    void buildMenus();
    void buildToolbars();
    void wireCommands();
    void wire(const QString &name, std::function<void()> command);
    void wireButton(QHash<QString, QAction *> &bar, QHash<QString, std::function<void()>> &dispatch,
                    const QString &key, std::function<void()> command);
    void setCommandEnabled(QAction *action, bool on);
    void setDocumentCommandsShown(bool shown);

    void LoadMainSettings();
    void ApplyViewSettings();
    void restorePlacement();
    void keepOnScreen();
    void storePlacement();
    // Runs a start-up step; a failure is shown and the next step runs.
    void startupStep(const std::function<void()> &step);

    void attachDocument(DocumentWindow *window);
    bool documentClosing(DocumentWindow *window);
    void showPopUp(DocumentWindow *window, QPoint globalPosition);
    // The spelling entries at the head of the pop-up menu, for the misspelt
    // word under the pointer; none when there is none.
    void addSpellingEntries(DocumentWindow *window, QPoint globalPosition);
    void replaceWord(DocumentWindow *window, const spell::Mark &mark, const QString &replacement);
    // The user accepts a word: every document takes its marks away.
    void acceptWord(const spell::Mark &mark, bool remember);
    std::shared_ptr<spell::WordLists> wordLists();
    spell::SpellChecker &suggester();
    void documentKeyDown(int key, int shift);
    void documentActivated(QMdiSubWindow *window);
    // The document's caption in its window and, when active, in the main window's title.
    void setDocumentCaption(DocumentWindow *window, const QString &caption);
    void syncCaret();
    void chooseTab(int type, const QString &menuEntry);
    void wireView();
    // Crash recovery: each document's journal, and the journals of an
    // editor that ended without closing its documents offered at start.
    void startJournal(DocumentWindow *window);
    void offerRecovery();
    void recoverDocuments(const QList<recovery::JournalEntry> &recover, const QList<recovery::JournalEntry> &drop);
    void wireMail();
    // The layout picture, the help page and the about box.
    void wireHelp();
    // Insert, Table, Format Paragraph and Image (MainWindowInsert.cpp).
    void wireInsert();
    void prepareTableMenu(platform::TextControl *doc);
    void customTable();
    void toggleGridLines(bool fromMenu);
    void wireFind();
    // Page setup, preview, printing and PDF (MainWindowPrint.cpp).
    void wirePrint();
    void openPageSetup();
    void openPrintPreview();
    void printActiveDocument();
    void exportPdf();
    // The zoom box's choice applied to the active document.
    void zoomBoxChoice();
    void setViewMode(int mode);
    // The zoom entries' check marks, from the zoom box, as View opens.
    void showZoomMarks();
    // The ruler shows the document of `window`, and no other.
    void linkRuler(DocumentWindow *window);
    void fillWindowMenu();
    void newCommand();
    void exitCommand();
    // Writes the active document to `path` in `savedFormat`; false after
    // telling the user why it could not.
    bool writeActiveDocument(const QString &path, int savedFormat);

    // What the caret synchronisation writes to.
    void setBoldPressed(bool on) override;
    void setItalicPressed(bool on) override;
    void setUnderlinePressed(bool on) override;
    void setStrikeThruPressed(bool on) override;
    void pressAlignment(int alignment) override;
    void setSizeText(const QString &text) override;
    void setTamilFontText(const QString &text) override;
    void setEnglishFontText(const QString &text) override;
    bool tamilSelected() const override;
    bool englishSelected() const override;
    void selectTamil() override;
    void selectEnglish() override;

    platform::SettingsStore settings_;
    platform::CommonDialog dlgComm_;
    std::unique_ptr<files::RecentFiles> recent_;
    std::unique_ptr<recovery::Session> journals_;
    std::unique_ptr<find::FindCommands> find_;
    // The busy pointer of the start-up sequence.
    ScreenPointer busyPointer_;
    QMdiArea *mdi_ = nullptr;
    QToolBar *tbToolbar_ = nullptr;
    QToolBar *tbBar2_ = nullptr;
    QToolBar *tbToolbar2_ = nullptr;
    platform::Ruler *ruler_ = nullptr;
    QPointer<platform::TextControl> linkedDocument_;
    QMenu *popUp_ = nullptr;
    LanguageBar *language_ = nullptr;
    StatusPanels *status_ = nullptr;
    QHash<QString, QMenu *> menus_;
    QHash<QString, QAction *> actions_;
    QHash<QString, QAction *> mainButtons_;
    QHash<QString, QAction *> secondButtons_;
    QHash<QString, std::function<void()>> mainDispatch_;
    QHash<QString, std::function<void()>> secondDispatch_;
    QList<QAction *> windowListEntries_;
    QPointer<QWidget> pageSetup_;
    QPointer<QWidget> printPreview_;
    QList<QAction *> spellingEntries_;
    std::shared_ptr<spell::WordLists> wordLists_;
    std::unique_ptr<spell::SpellChecker> suggester_;
};

} // namespace shell
