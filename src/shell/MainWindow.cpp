// The main window's construction: menus, bars, document area, status bar.
#include "shell/MainWindow.h"
#include "find/FindCommands.h"
#include "recovery/Journal.h"
#include "spell/SpellChecker.h"
#include "shell/DocumentWindow.h"
#include "shell/Icons.h"
#include "shell/LanguageBar.h"
#include "shell/MenuTable.h"
#include "shell/Remarks.h"
#include "shell/StatusPanels.h"
#include "shell/ToolbarTable.h"
#include "platform/Ruler.h"
#include "shell/Twips.h"
#include "shell/files/RecentFiles.h"
#include "platform/ControlError.h"
#include "platform/TextControl.h"
#include "print/Units.h"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

namespace shell {

// Builds the main window from its constructor: the document area, menus and toolbars made from row
// tables, the status panels and the language bar. buildMenus() runs first, since buildToolbars()
// looks up its actions for the language bar and adds the table drop-down entries to the same
// actions_ hash. wireCommands() follows, because it finds entries and buttons by name in the
// hashes filled by then. A menu entry runs its command straight from its triggered signal, while a
// toolbar button goes by its key through a dispatch hash. Right presses on the main toolbar go
// through eventFilter() to the status bar.
MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent), dlgComm_(this), recent_(std::make_unique<files::RecentFiles>(settings_)),
      journals_(std::make_unique<recovery::Session>())
{
    setWindowTitle(QStringLiteral("Quillora"));
    // A twip is 1/1440 inch, so at 96 dots per inch 15 twips make one pixel and 10200 by 5355
    // twips come to 680 by 357 pixels.
    move(twipsToPixels(255), twipsToPixels(1020));
    resize(twipsToPixels(10200), twipsToPixels(5355));

    // The document area, with the white strip along its left edge.
    auto *central = new QWidget(this);
    auto *layout = new QHBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *picture2 = new QWidget(central);
    picture2->setObjectName(QStringLiteral("Picture2"));
    picture2->setFixedWidth(twipsToPixels(100));
    // A plain child widget does not paint its own background, so without this the white set in the
    // palette would not show.
    picture2->setAutoFillBackground(true);
    QPalette white = picture2->palette();
    white.setColor(QPalette::Window, Qt::white);
    picture2->setPalette(white);
    mdi_ = new QMdiArea(central);
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    layout->addWidget(picture2);
    // The stretch of 1 gives the document area all the width that the fixed strip leaves.
    layout->addWidget(mdi_, 1);
    setCentralWidget(central);
    connect(mdi_, &QMdiArea::subWindowActivated, this, &MainWindow::documentActivated);

    buildMenus();
    buildToolbars();

    // The panels get a callback rather than a document, because the active one changes; with no
    // document open the answer is false.
    status_ = new StatusPanels(statusBar(), [this] {
        auto *doc = activeDocument();
        return doc && doc->overwriteMode();
    });

    wireCommands();
    // No document window exists yet, so the window starts in its state without documents.
    setDocumentCommandsShown(false);
}

MainWindow::~MainWindow()
{
    tx::setInternalErrorHandler({}); // it pointed here
}

void MainWindow::buildMenus()
{
    // Turns one table of rows into entries of a menu. Entries that open a submenu are recorded in
    // actions_ too, so action() finds them by name like the others.
    const auto addRows = [this](QMenu *menu, const MenuDefinition &definition) {
        for (int i = 0; i < definition.count; ++i) {
            const MenuRow &row = definition.rows[i];
            const QString name = QString::fromLatin1(row.name);
            QAction *action = nullptr;
            if (row.flags & MenuRow::Submenu) {
                // The submenu has to be in menus_ by now; value() would give null for a name not
                // yet inserted.
                QMenu *sub = menus_.value(QString::fromLatin1(row.submenu));
                action = menu->addMenu(sub);
            } else {
                action = menu->addAction(QString::fromUtf8(row.caption));
                // An empty string in the table means no shortcut; the pointer itself must not be
                // null, since its first character is read.
                if (*row.shortcut)
                    action->setShortcut(QKeySequence(QString::fromLatin1(row.shortcut)));
                action->setCheckable(row.flags & MenuRow::Checkable);
                // The whole Checked mask is compared, so a row that carries just some of its bits
                // does not start ticked.
                action->setChecked((row.flags & MenuRow::Checked) == MenuRow::Checked);
            }
            action->setObjectName(name);
            // Names must be unique across all menus: a second insert under the same name would
            // replace the first entry, and action() would no longer find it.
            actions_.insert(name, action);
            if (row.flags & MenuRow::SeparatorAfter)
                menu->addSeparator();
        }
    };

    // Submenus first, so that the menus can take them in.
    int count = 0;
    const MenuDefinition *subs = submenus(&count);
    for (int i = count - 1; i >= 0; --i) {
        auto *menu = new QMenu(QString::fromUtf8(subs[i].caption), this);
        menu->setObjectName(QString::fromLatin1(subs[i].name));
        menus_.insert(menu->objectName(), menu);
    }
    // Filling is a second pass so that a submenu may itself hold any other submenu, whatever their
    // order in the table.
    for (int i = 0; i < count; ++i)
        addRows(menus_.value(QString::fromLatin1(subs[i].name)), subs[i]);

    const MenuDefinition *bar = menuBarMenus(&count);
    for (int i = 0; i < count; ++i) {
        QMenu *menu = menuBar()->addMenu(QString::fromUtf8(bar[i].caption));
        menu->setObjectName(QString::fromLatin1(bar[i].name));
        menus_.insert(menu->objectName(), menu);
        addRows(menu, bar[i]);
        // Menus of the menu bar alone get this connection, not the submenus or the pop-up;
        // prepareMenu() tells them apart by object name.
        connect(menu, &QMenu::aboutToShow, this, [this, name = menu->objectName()] { prepareMenu(name); });
    }

    popUp_ = new QMenu(this);
    popUp_->setObjectName(QStringLiteral("mnuPopUp"));
    menus_.insert(popUp_->objectName(), popUp_);
    addRows(popUp_, popUpMenu());

    // As designed, only the first recent-files entry is visible.
    for (int i = 1; i < 4; ++i)
        action(QStringLiteral("MnuFilemru(%1)").arg(i))->setVisible(false);
}

void MainWindow::buildToolbars()
{
    const auto build = [this](QToolBar *bar, const ToolButtonRow *rows, int count,
                              QHash<QString, QAction *> &buttons) {
        // Each bar has at most one group, made at its first Group row. Later Group rows join it
        // even across a separator, so just one button among them can be down.
        QActionGroup *group = nullptr;
        for (int i = 0; i < count; ++i) {
            const ToolButtonRow &row = rows[i];
            if (row.style == ToolButtonRow::Separator) {
                bar->addSeparator();
                continue;
            }
            const QString key = QString::fromLatin1(row.key);
            QAction *button = bar->addAction(toolbarIcon(row.iconName, row.glyph), QString::fromLatin1(row.tip));
            button->setToolTip(QString::fromLatin1(row.tip));
            button->setData(key);
            button->setObjectName(key);
            if (row.style == ToolButtonRow::Check || row.style == ToolButtonRow::Group)
                button->setCheckable(true);
            if (row.style == ToolButtonRow::Group) {
                if (!group) {
                    group = new QActionGroup(bar);
                    group->setExclusive(true);
                }
                group->addAction(button);
            }
            buttons.insert(key, button);
            // Works because tbToolbar_ is assigned before build() is called for it; the result is
            // copied into the click handler and picks the dispatch table.
            const bool main = bar == tbToolbar_;
            connect(button, &QAction::triggered, this, [this, key, main] {
                main ? tbToolbarClick(key) : tbBar2Click(key);
            });
        }
    };

    tbToolbar_ = addToolBar(QStringLiteral("tbToolbar"));
    tbToolbar_->setObjectName(QStringLiteral("tbToolbar"));
    // Stops the main window from offering its own menu of bars on a right click, and leaves right
    // presses to the toolbar itself.
    tbToolbar_->setContextMenuPolicy(Qt::PreventContextMenu);
    tbToolbar_->setIconSize(QSize(20, 20));
    int count = 0;
    const ToolButtonRow *rows = mainToolbarRows(&count);
    build(tbToolbar_, rows, count, mainButtons_);
    auto *tableMenu = new QMenu(this);
    const DropDownRow *drops = tableDropDownRows(&count);
    for (int i = 0; i < count; ++i) {
        if (QString::fromLatin1(drops[i].caption) == QLatin1String("-")) {
            tableMenu->addSeparator();
            continue;
        }
        QAction *entry = tableMenu->addAction(QString::fromLatin1(drops[i].caption));
        entry->setData(QString::fromLatin1(drops[i].key));
        entry->setObjectName(QString::fromLatin1(drops[i].key));
        // The drop-down entries share actions_ with the menus, so wire() can reach them by key,
        // and the closing sweep of wireCommands() disables those left unwired.
        actions_.insert(entry->objectName(), entry);
    }
    // The lookup is not checked, so the main toolbar's rows must contain a button with the key
    // "Table".
    mainButtons_.value(QStringLiteral("Table"))->setMenu(tableMenu);
    // With this mode the arrow beside the button opens the menu, and the button's own face still
    // triggers its action.
    if (auto *tableButton = qobject_cast<QToolButton *>(tbToolbar_->widgetForAction(mainButtons_.value("Table"))))
        tableButton->setPopupMode(QToolButton::MenuButtonPopup);
    // Right presses anywhere on the toolbar, its buttons included, make remarks.
    tbToolbar_->installEventFilter(this);
    // A filter sees just the events of the object it is installed on, so each button needs its
    // own. This must come after the buttons are made; widgets added later would not be covered.
    for (QWidget *child : tbToolbar_->findChildren<QWidget *>())
        child->installEventFilter(this);

    addToolBarBreak();
    tbBar2_ = addToolBar(QStringLiteral("tbBar2"));
    tbBar2_->setObjectName(QStringLiteral("tbBar2"));
    tbBar2_->setContextMenuPolicy(Qt::PreventContextMenu);
    tbBar2_->setIconSize(QSize(20, 20));
    rows = secondToolbarRows(&count);
    build(tbBar2_, rows, count, secondButtons_);

    addToolBarBreak();
    // Left empty here; the language bar created below puts its controls on it.
    tbToolbar2_ = addToolBar(QStringLiteral("tbToolbar2"));
    tbToolbar2_->setObjectName(QStringLiteral("tbToolbar2"));
    tbToolbar2_->setContextMenuPolicy(Qt::PreventContextMenu);

    // The ruler, across the whole window under the bars.
    addToolBarBreak();
    auto *rulerBar = addToolBar(QStringLiteral("TXRuler"));
    rulerBar->setObjectName(QStringLiteral("TXRuler"));
    rulerBar->setMovable(false);
    rulerBar->setContextMenuPolicy(Qt::PreventContextMenu);
    ruler_ = new platform::Ruler(rulerBar);
    ruler_->setObjectName(QStringLiteral("TXRuler"));
    ruler_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    rulerBar->addWidget(ruler_);
    for (QToolBar *bar : {tbToolbar_, tbBar2_, tbToolbar2_})
        bar->setMovable(false);

    // Comes last because it needs both bars and the menu actions. The active document is passed as
    // a function, since it changes over time and may be null.
    language_ = new LanguageBar(tbToolbar2_, tbBar2_, settings_,
                                {action("mnuLangsTam"), action("mnuLangsEng"), action("mnuEditLayRem"),
                                 action("mnuEditLayRom")},
                                [this] { return activeDocument(); });
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        auto *widget = qobject_cast<QWidget *>(watched);
        // The cast is valid because the event type was tested first.
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (widget && mouse->button() == Qt::RightButton
            && (widget == tbToolbar_ || tbToolbar_->isAncestorOf(widget))) {
            // The event's position is relative to the pressed widget, while remarks go by toolbar
            // position: a press at x 5 in a button that starts at x 100 becomes 105.
            toolbarRightPress(widget->mapTo(tbToolbar_, mouse->position().toPoint()));
            return true; // a right press never runs the button's command
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::toolbarRightPress(QPoint position)
{
    // toolbarRemark() is asked in twips, not pixels. Where it has no remark, the status bar keeps
    // what it showed.
    const QString remark = toolbarRemark(pixelsToTwips(position.x()), pixelsToTwips(position.y()));
    if (!remark.isEmpty())
        status_->setRemark(remark);
}

void MainWindow::setCommandEnabled(QAction *action, bool on)
{
    // Commands not wired to anything yet stay disabled.
    action->setEnabled(on && action->property("wired").toBool());
}

// Connects a menu entry and marks it as wired, which setCommandEnabled() and the closing sweep of
// wireCommands() rely on. Wiring one name twice would run both commands, since connections add up.
void MainWindow::wire(const QString &name, std::function<void()> command)
{
    QAction *entry = action(name);
    Q_ASSERT_X(entry, "wire", qPrintable(name));
    entry->setProperty("wired", true);
    connect(entry, &QAction::triggered, this, [command = std::move(command)] { command(); });
}

// Stores the command without connecting anything, because buildToolbars() has already tied the
// button's click to the dispatch by key. Unlike wire(), a second call for the same key replaces
// the first command.
void MainWindow::wireButton(QHash<QString, QAction *> &bar, QHash<QString, std::function<void()>> &dispatch,
                            const QString &key, std::function<void()> command)
{
    QAction *button = bar.value(key);
    Q_ASSERT_X(button, "wireButton", qPrintable(key));
    button->setProperty("wired", true);
    dispatch.insert(key, std::move(command));
}

// For a key without a command, value() returns an empty function, which tests false, so the click
// does nothing.
void MainWindow::tbToolbarClick(const QString &key)
{
    // A failing toolbar command does nothing further and says nothing.
    if (const auto command = mainDispatch_.value(key))
        platform::skipOnFailure(command);
}

void MainWindow::tbBar2Click(const QString &key)
{
    if (const auto command = secondDispatch_.value(key))
        platform::skipOnFailure(command);
}

} // namespace shell
