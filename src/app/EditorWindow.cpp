/*
 * Builds a one-document window in which typing switches between Tamil and English. The language
 * lives in the shared clsCommon instance and the keyboard layout in this window's remington_; the
 * key-down handler changes them, and the key-press handler passes the layout on with each key. A
 * change of language must be followed by applyLanguageFont and updateTitle, as neither font nor
 * title follows the flag by itself.
 */
#include "app/EditorWindow.h"
#include "input/KeyRouting.h"
#include "input/clsCommon.h"
#include "platform/TextControl.h"

#include <QFontDatabase>

namespace {
// The first installed Tamil font: a face whose name starts with QUILLO.
QString firstTamilFamily()
{
    const QStringList families = QFontDatabase::families();
    for (const QString &family : families) {
        if (family.left(6).toUpper() == QLatin1String("QUILLO"))
            return family;
    }
    return {};
}
} // namespace

EditorWindow::EditorWindow(QWidget *parent) : QMainWindow(parent), document_(new platform::TextControl(this))
{
    setCentralWidget(document_);
    resize(900, 650);
    clsCommon::instance().LangFlag = clsCommon::kTamil;

    document_->setKeyPressHandler([this](platform::KeyCode &key) {
        // The two layout flags are opposites, so exactly one is set for each key.
        KeyRouting::instance().routeDocumentKey(*document_, key, remington_, !remington_);
    });
    document_->setKeyDownHandler([this](int key, int shift) {
        clsCommon &common = clsCommon::instance();
        if (shift == platform::kCtrlMask && key == 'L') {
            common.LangFlag = common.LangFlag == clsCommon::kTamil ? clsCommon::kEnglish : clsCommon::kTamil;
            applyLanguageFont();
            updateTitle();
        } else if (shift == 0 && (key == 0x1000032 || key == 0x1000033)) {
            // The layout also changes while English is on, though the title names it only in
            // Tamil.
            remington_ = key == 0x1000032; // F3 Remington, F4 phonetic
            updateTitle();
        }
    });
    tamilFamily_ = firstTamilFamily();
    // Read before applyLanguageFont runs, which may put the Tamil family in its place.
    englishFamily_ = document_->currentFont().family();
    applyLanguageFont();
    updateTitle();
    document_->setFocus();
}

void EditorWindow::applyLanguageFont()
{
    const bool tamil = clsCommon::instance().LangFlag == clsCommon::kTamil;
    QTextCharFormat format;
    // With no Tamil font found, Tamil keeps the English family but still gets 24 points.
    format.setFontFamilies({tamil && !tamilFamily_.isEmpty() ? tamilFamily_ : englishFamily_});
    format.setFontPointSize(tamil ? 24 : 14);
    document_->mergeCurrentCharFormat(format);
}

void EditorWindow::updateTitle()
{
    const bool tamil = clsCommon::instance().LangFlag == clsCommon::kTamil;
    setWindowTitle(QStringLiteral("Quillora - Document 1 [%1%2]")
                       .arg(tamil ? QStringLiteral("Tamil") : QStringLiteral("English"),
                            tamil ? (remington_ ? QStringLiteral(", Enhanced Remington")
                                                : QStringLiteral(", Type as you speak"))
                                  : QString()));
}
