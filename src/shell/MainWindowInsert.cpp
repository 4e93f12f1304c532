// Insert commands (pictures, objects, page breaks), the table commands and
// the Format menu's paragraph and image dialogs.
#include "shell/MainWindow.h"

#include "dialogs/frmCustomTable.h"
#include "dialogs/frmImageDlg.h"
#include "platform/ControlError.h"
#include "platform/Messages.h"
#include "platform/ModalDialog.h"
#include "platform/TextControl.h"
#include "print/Units.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace shell {
namespace {

using platform::ControlError;

// File must exist, path must exist, hide read-only.
constexpr int kImageDialogFlags = 6148;

// The table drop-down's fixed sizes, as their captions say: "3 cols. x 2
// rows." is 2 rows of 3 columns.
struct FixedTable {
    // The name wireInsert passes to wire() to find the command, so it must match the entry's name
    // exactly.
    const char *key;
    // Handed to TableInsert in this order: the "ThreebyThree" entry inserts 2 rows and 3 columns,
    // whatever its key suggests.
    int rows, columns;
};
// wireInsert loops over this table, so another fixed size needs only a line here and an entry of
// that name.
constexpr FixedTable kFixedTables[] = {
    {"OneByOne", 1, 1},
    {"TwoByTwo", 2, 2},
    {"ThreebyThree", 2, 3},
};

} // namespace

// Serves both kinds of picture insertion. The caller's dialog is shared with other commands, so
// every property that matters is set again before it opens. nLeft and nTop count only for a fixed
// picture; the as-character commands pass 0 for both.
void MainWindow::InsertImage(bool bInsertAsCharacter, platform::TextControl *txText, platform::CommonDialog &dlgFile,
                             int nLeft, int nTop)
{
    if (!txText)
        return;
    try {
        dlgFile.DialogTitle = QStringLiteral("Insert Image");
        dlgFile.FileName.clear();
        dlgFile.Filter = txText->ImageFilters();
        dlgFile.FilterIndex = 1;
        dlgFile.Flags = kImageDialogFlags;
        // With this set, a cancelled dialog leaves ShowOpen as a ControlError, which jumps over
        // the insertion below and ends in the catch.
        dlgFile.CancelError = true;
        dlgFile.ShowOpen();
        // A fixed picture is placed relative to what is scrolled into view: nTop 1000 at a scroll
        // position of 5000 gives 6000. nLeft gets no such correction.
        if (bInsertAsCharacter)
            txText->ObjectInsertAsChar(0, dlgFile.FileName, -1, 100, 100, 0, 0);
        else
            txText->ObjectInsertFixed(0, dlgFile.FileName, nLeft, txText->ScrollPosY() + nTop, 100, 100, 0, 0, 3, 3,
                                      0, 0, 0, 0);
    } catch (const ControlError &error) {
        // Cancelling is no failure, so it stays silent. Other errors may come from the dialog as
        // well as from the insertion, in which case the name in the message can still be empty.
        if (error.number == platform::kCancelled)
            return;
        platform::MsgBox(QStringLiteral("Cannot Insert image: ") + dlgFile.FileName + QStringLiteral(". Error ")
                         + error.description + QStringLiteral("."));
    }
}

// Follows InsertImage, but passes 1 instead of 0 as the first argument and uses no shared dialog,
// so a cancel comes out of the insertion call itself. As a character the position is ignored: the
// 1000, 1000 from mnuInsObjChar has no effect.
void MainWindow::InsertObject(bool bInsertAsCharacter, platform::TextControl *txText, int nLeft, int nTop)
{
    if (!txText)
        return;
    try {
        // With no file, the control asks which one.
        if (bInsertAsCharacter)
            txText->ObjectInsertAsChar(1, QString(), -1, 100, 100, 0, 0);
        else
            txText->ObjectInsertFixed(1, QString(), nLeft, txText->ScrollPosY() + nTop, 100, 100, 0, 0, 3, 3, 0, 0,
                                      0, 0);
    } catch (const ControlError &error) {
        if (error.number == platform::kCancelled)
            return; // nothing inserted, nothing to say
        platform::MsgBox(QStringLiteral("Cannot insert object. Error ") + error.description + QStringLiteral("."));
    }
}

void MainWindow::customTable()
{
    platform::TextControl *doc = activeDocument();
    if (!doc)
        return;
    dialogs::frmCustomTable dialog(doc, this);
    platform::runModal(dialog);
}

// The mark of mnuTableGLines is the one record of the setting, for both menus. If it is on, a
// click in the Table menu has already turned it off and it is used as it stands; from the pop-up
// it is still on and is flipped here, so both ways end with the lines off.
void MainWindow::toggleGridLines(bool fromMenu)
{
    QAction *mark = action("mnuTableGLines");
    // The menu entry has flipped its own mark with the click; the pop-up's twin has not.
    if (!fromMenu)
        mark->setChecked(!mark->isChecked());
    // Only the active document changes. Without one the mark still does, and closeEvent stores
    // that mark as GridLines.
    if (platform::TextControl *doc = activeDocument())
        doc->SetTableGridLines(mark->isChecked());
}

// Enables the table commands to suit the input position. The document is used unchecked, so the
// caller must not pass null.
void MainWindow::prepareTableMenu(platform::TextControl *doc)
{
    const bool inTable = doc->TableAtInputPos() != 0;
    for (const char *entry : {"mnuTableRowAbove", "mnuTableRowBelow", "mnuTableColLeft", "mnuTableColRight",
                              "mnuTableDelCols"})
        setCommandEnabled(action(QString::fromLatin1(entry)), inTable);
    // Merging and splitting depend on more than being in a table, so the control is asked about
    // each.
    setCommandEnabled(action("mnuTableMerge"), doc->TableCanMergeCells());
    setCommandEnabled(action("mnuTableSplit"), doc->TableCanSplitCells());
}

void MainWindow::wireInsert()
{
    // The control's own dialogs show lengths in the measurement unit.
    platform::setLengthUnits({
        [](int twips) { return tx::Twips2DlgString(float(twips)); },
        [](const QString &text) { return qint32(tx::DlgString2Twips(text)); },
        [] { return tx::unitLabel(); },
    });
    // Looked up when a command runs, not when it is wired, so the commands follow the user from
    // one document window to another.
    const auto doc = [this] { return activeDocument(); };
    // Each table command on the active document, a failure skipped.
    const auto onTable = [this](std::function<void(platform::TextControl *)> command) {
        // The returned handler outlives this call, so it takes the command over by move instead of
        // referring to the parameter.
        return [this, command = std::move(command)] {
            if (platform::TextControl *doc = activeDocument())
                platform::skipOnFailure([&] { command(doc); });
        };
    };

    wire("mnuInsImage", [this, doc] { InsertImage(false, doc(), dlgComm_, 1000, 1000); });
    wire("mnuInsImgChar", [this, doc] { InsertImage(true, doc(), dlgComm_, 0, 0); });
    wire("mnuPopIma", [this, doc] { InsertImage(true, doc(), dlgComm_, 0, 0); });
    wire("mnuInsObject", [this, doc] { InsertObject(false, doc(), 1000, 1000); });
    wire("mnuInsObjChar", [this, doc] { InsertObject(true, doc(), 1000, 1000); });
    wire("mnuInsPBreak", [doc] {
        // Ctrl+Enter to the document, whose own key handling breaks the page.
        platform::TextControl *target = doc();
        if (!target)
            return;
        target->setFocus(Qt::OtherFocusReason);
        // sendEvent delivers before it returns and takes no ownership, so both key events can live
        // on the stack.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::ControlModifier);
        QCoreApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::ControlModifier);
        QCoreApplication::sendEvent(target, &release);
    });

    wire("mnuTableInsert", [this] { customTable(); });
    wire("mnuPopTabInsert", [this] { customTable(); });
    wire("TableCustom", [this] { customTable(); });
    wireButton(mainButtons_, mainDispatch_, "Table", [this] { customTable(); });
    // The sizes are copied into each handler, which runs long after the loop has ended.
    for (const FixedTable &t : kFixedTables)
        wire(QString::fromLatin1(t.key),
             onTable([rows = t.rows, columns = t.columns](platform::TextControl *d) { d->TableInsert(rows, columns, -1); }));
    // One handler serves the Table menu and the pop-up, so the two cannot drift apart.
    const auto attributes = onTable([](platform::TextControl *d) { d->TableAttrDialog(); });
    wire("mnuTableAttri", attributes);
    wire("mnuPopTabAttri", attributes);
    // The control is asked first, because these two entries are not among those prepareTableMenu
    // disables outside a table.
    const auto deleteLines = onTable([](platform::TextControl *d) {
        if (d->TableCanDeleteLines())
            d->TableDeleteLines();
    });
    wire("mnuTableDeLine", deleteLines);
    wire("mnuPopTabDelete", deleteLines);
    wire("mnuTableGLines", [this] { toggleGridLines(true); });
    wire("mnuPopTabGrid", [this] { toggleGridLines(false); });
    // The flag picks the side: false inserts above or to the left, true below or to the right.
    wire("mnuTableRowAbove", onTable([](platform::TextControl *d) { d->TableInsertLines(false); }));
    wire("mnuTableRowBelow", onTable([](platform::TextControl *d) { d->TableInsertLines(true); }));
    wire("mnuTableColLeft", onTable([](platform::TextControl *d) { d->TableInsertColumns(false); }));
    wire("mnuTableColRight", onTable([](platform::TextControl *d) { d->TableInsertColumns(true); }));
    wire("mnuTableDelCols", onTable([](platform::TextControl *d) { d->TableDeleteColumns(); }));
    wire("mnuTableMerge", onTable([](platform::TextControl *d) { d->TableMergeCells(); }));
    wire("mnuTableSplit", onTable([](platform::TextControl *d) { d->TableSplitCells(); }));

    // skipOnFailure keeps an error of the dialog from leaving the handler, so the caret state is
    // synced even after a failure.
    wire("mnuPara", [this, doc] {
        if (platform::TextControl *d = doc()) {
            platform::skipOnFailure([d] { d->ParagraphDialog(); });
            syncCaret(); // the alignment buttons follow
        }
    });
    wire("mnuFormatImage", [this, doc] {
        platform::TextControl *d = doc();
        if (!d)
            return;
        dialogs::frmImageDlg dialog(d, this);
        platform::runModal(dialog);
    });
}

} // namespace shell
