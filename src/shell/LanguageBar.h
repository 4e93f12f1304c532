#pragma once
// The language bar and the layout options: the typing language, the font of
// each language, the font size and the Tamil keyboard layout.
#include <QObject>
#include <QString>
#include <functional>

class QAction;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QToolBar;
class QWidget;

namespace platform {
class SettingsStore;
class TextControl;
} // namespace platform

namespace shell {

class LanguageBar : public QObject {
    Q_OBJECT
public:
    struct MenuEntries {
        QAction *langsTam, *langsEng, *layRem, *layRom;
    };

    // Puts the language controls on `languagesBar` and the layout options on `secondBar`.
    LanguageBar(QToolBar *languagesBar, QToolBar *secondBar, platform::SettingsStore &settings,
                MenuEntries menu, std::function<platform::TextControl *()> activeDocument);

    // Fills the font lists; false when there is no Tamil font at all.
    void fillFontLists(const QStringList &faces);
    // The selections start-up makes; throws ControlError 380 when the Tamil list is empty.
    void selectStartFonts();

    // Selecting an option runs its handling when it was not selected, as a click does.
    void selectTamil();
    void selectEnglish();
    // The caret went onto text of that language: the bar follows it, and
    // shows the text's face and size. Nothing is stored and nothing in the
    // document changes: only a user's choice does that.
    void followTamil();
    void followEnglish();
    // The caret is where there is no text to follow (an empty paragraph or
    // document, a picture): what the next key types is what the bar shows.
    void applyTypingFormat();
    void selectRemington();
    void selectTypeSpeak();
    void chooseTamilFont(int index);
    void chooseEnglishFont(int index);
    void chooseSize(int index);

    // Ctrl+L in a document.
    void toggleLanguage();
    // The menu commands of Languages.
    void languagesMenuOpening();
    void menuTamil();
    void menuEnglish();
    void menuRemingtonLayout();
    void menuTypeSpeakLayout();

    bool tamilSelected() const;
    bool englishSelected() const;
    bool remingtonSelected() const;
    bool typeSpeakSelected() const;

    QRadioButton *optTamil, *OptEnglish, *optLayTypeSpeak, *optLayRemington;
    QComboBox *cmbFontTamil, *cmbFontEng, *cmbFontSize, *cmbZoom;
    QLineEdit *Text1, *txtLayout;

private:
    void tamilClicked();
    void englishClicked();
    void tamilFontClicked();
    void englishFontClicked();
    void sizeClicked();
    void focusDocument();
    QComboBox *fontBox(const QString &tip, QWidget *parent);

    platform::SettingsStore &settings_;
    bool following_ = false; // the language changes with the caret, not by the user
    MenuEntries menu_;
    std::function<platform::TextControl *()> activeDocument_;
};

} // namespace shell
