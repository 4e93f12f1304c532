// Start-up and shutdown: settings, window placement, the first document.
#include "input/FontLists.h"
#include "shell/DocumentWindow.h"
#include "shell/FirstPlacement.h"
#include "shell/LanguageBar.h"
#include "shell/MainWindow.h"
#include "find/FindCommands.h"
#include "shell/StatusPanels.h"
#include "shell/Twips.h"
#include "platform/ControlError.h"
#include "platform/Messages.h"
#include "platform/TextControl.h"
#include "print/Units.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QScreen>
#include <algorithm>
#include <iterator>

namespace shell {
namespace {

using platform::ControlError;

ControlError typeMismatch()
{
    return ControlError(platform::kTypeMismatch, QStringLiteral("Type mismatch"));
}

// A stored number, as text; anything else is a type mismatch.
double storedNumber(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok)
        throw typeMismatch();
    return value;
}

// A stored truth value: "True" or "False", or a number (0 is false).
bool storedTruth(const QString &text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    return storedNumber(t) != 0;
}

QString truthText(bool on) { return on ? QStringLiteral("True") : QStringLiteral("False"); }

const char *const kPlacementKeys[] = {"MainLeft", "MainTop", "MainWidth", "MainHeight"};

} // namespace

void MainWindow::startupStep(const std::function<void()> &step)
{
    try {
        step();
    } catch (const ControlError &error) {
        if (error.number == platform::kInvalidProperty) {
            platform::MsgBox(QStringLiteral("Tamil Fonts are not installed, please install again,\n"
                                            "Contact your vendor if error repeats."),
                             platform::MsgButtons::OK, platform::MsgIcon::Critical,
                             QStringLiteral("Fonts Not Installed"));
            busyPointer_.restore();
        } else {
            platform::MsgBox(error.description);
        }
    }
}

void MainWindow::load()
{
    startupStep([this] { LoadMainSettings(); });
    startupStep([this] { status_->setStartupTips(); });
    startupStep([this] { busyPointer_.show(Qt::WaitCursor); });
    startupStep([this] { NewDocumentWindow(); });
    startupStep([this] { language_->fillFontLists(fontlists::installedOutlineFaces()); });
    startupStep([this] { ApplyViewSettings(); });
    startupStep([this] {
        setSpellingAsYouType(storedTruth(settings_.GetSetting(QStringLiteral("SpellAsYouType"), QStringLiteral("False"))));
    });
    // The size box starts with the stored English size, so that choosing
    // Tamil below stores that size back unchanged.
    startupStep([this] {
        language_->cmbFontSize->setEditText(settings_.GetSetting(QStringLiteral("EngFontSize"), QStringLiteral("20")));
    });
    startupStep([this] { language_->selectTamil(); });
    startupStep([this] { language_->selectStartFonts(); });
    startupStep([] { tx::MeasurementUnit = 1; }); // inches, for the page and image dialogs
    startupStep([this] {
        if (auto *doc = activeDocument())
            doc->setFocus(Qt::OtherFocusReason);
    });
    startupStep([this] { busyPointer_.restore(); });
    startupStep([this] { offerRecovery(); });
}

void MainWindow::LoadMainSettings()
{
    LoadRecentFiles();
    const QString layout = settings_.GetSetting(QStringLiteral("Layout"), QStringLiteral("Rom"));
    if (layout == QLatin1String("Rem")) {
        language_->selectRemington();
        action("mnuEditLayRem")->setChecked(true);
        action("mnuEditLayRom")->setChecked(false);
    } else if (layout == QLatin1String("Rom")) {
        language_->selectTypeSpeak();
        action("mnuEditLayRom")->setChecked(true);
        action("mnuEditLayRem")->setChecked(false);
    }
    restorePlacement();
}

void MainWindow::restorePlacement()
{
    if (isMaximized())
        return;
    // The designed size is a third of today's screens: with nothing stored
    // yet the window opens in its proportions at a size that fits the screen.
    const bool stored = std::any_of(std::begin(kPlacementKeys), std::end(kPlacementKeys),
                                    [this](const char *key) { return !settings_.GetSetting(QLatin1String(key)).isEmpty(); });
    if (!stored) {
        if (const QScreen *shownOn = screen())
            setGeometry(firstStartGeometry(shownOn->availableGeometry(), size()));
        return;
    }
    // Each value is applied as soon as it is read: a bad one keeps the rest as
    // they were. Whatever was applied is then brought onto today's screens: a
    // position stored on a screen since removed would put the window out of sight.
    const auto pixels = [this](const char *key, int fallback) {
        // Far beyond any screen, and small enough to stay a whole number of pixels.
        constexpr double kFar = 1e7;
        const double twips = storedNumber(settings_.GetSetting(QLatin1String(key), QString::number(fallback)));
        return twipsToPixels(std::clamp(twips, -kFar, kFar));
    };
    try {
        move(pixels("MainLeft", 0), y());
        move(x(), pixels("MainTop", 0));
        // No smaller than the window can show itself: a stored height of 0
        // would leave nothing on the screen to find.
        const QSize least = minimumSizeHint().expandedTo(QSize(1, 1));
        resize(std::max(least.width(), pixels("MainWidth", pixelsToTwips(width()))), height());
        resize(width(), std::max(least.height(), pixels("MainHeight", pixelsToTwips(height()))));
    } catch (const ControlError &) {
        keepOnScreen();
        throw;
    }
    keepOnScreen();
}

void MainWindow::keepOnScreen()
{
    QList<QRect> screens;
    for (const QScreen *each : QGuiApplication::screens())
        screens.append(each->availableGeometry());
    const QRect placed = onScreen(QRect(pos(), size()), screens);
    if (placed != QRect(pos(), size())) {
        move(placed.topLeft());
        resize(placed.size());
    }
}

void MainWindow::ApplyViewSettings()
{
    const bool pageView = storedTruth(settings_.GetSetting(QStringLiteral("Pview"), QStringLiteral("True")));
    action("mnuViewPageView")->setChecked(pageView);
    const bool gridLines = storedTruth(settings_.GetSetting(QStringLiteral("GridLines"), QStringLiteral("True")));
    action("mnuTableGLines")->setChecked(gridLines);
    platform::TextControl *doc = activeDocument();
    if (doc)
        doc->SetTableGridLines(gridLines);
    secondButton("LTab")->setChecked(true);
    if (doc)
        doc->SetTabType(1);
    secondButton("PView")->setChecked(true);
    if (doc)
        doc->SetViewMode(1);
}

void MainWindow::storePlacement()
{
    if (isMinimized())
        return;
    const QRect bounds = geometry(); // a maximised window stores its maximised bounds
    settings_.SaveSetting(QStringLiteral("MainLeft"), QString::number(pixelsToTwips(pos().x())));
    settings_.SaveSetting(QStringLiteral("MainTop"), QString::number(pixelsToTwips(pos().y())));
    settings_.SaveSetting(QStringLiteral("MainWidth"), QString::number(pixelsToTwips(bounds.width())));
    settings_.SaveSetting(QStringLiteral("MainHeight"), QString::number(pixelsToTwips(bounds.height())));
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // A Tamil search ends first, so that its copy is in the document the
    // close prompt offers to save.
    find_->closeDialog();
    // Each document asks to be saved; one that stays open stops the shutdown.
    const auto windows = mdi_->subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow *sub : windows) {
        if (!sub->close()) {
            event->ignore();
            return;
        }
    }
    storePlacement();
    const QString size = language_->cmbFontSize->currentText();
    settings_.SaveSetting(QStringLiteral("HinFontSize"), size);
    settings_.SaveSetting(QStringLiteral("EngFontSize"), size);
    settings_.SaveSetting(QStringLiteral("GridLines"), truthText(action("mnuTableGLines")->isChecked()));
    event->accept();
    QCoreApplication::quit();
}

} // namespace shell
