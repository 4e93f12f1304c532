/*
 * Builds the language, font, size, zoom and layout controls and turns each choice into a format on
 * the active document, a saved setting and matching menu marks. A radio button's toggled signal is
 * the common path: clicks, menu commands and calls from code all change the button, and its
 * handler does the work. Combo boxes signal only the user's own choices, so code that picks an
 * entry calls the handler itself. The active document is asked for anew each time and may be null.
 * While following_ is set, a language switch leaves fonts, sizes and settings alone.
 */
#include "shell/LanguageBar.h"
#include "input/FontLists.h"
#include "inputstate/clsCommon.h"
#include "platform/ControlError.h"
#include "platform/SettingsStore.h"
#include "platform/TextControl.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolBar>

namespace shell {
namespace {

// selectStartFonts picks from this list by position: index 7 is "24".
const QStringList kSizes = {"6", "8", "10", "12", "14", "16", "18", "24", "28",
                            "32", "38", "42", "46", "54", "58", "62", "68", "72"};
const QStringList kZooms = {"10 %", "20 %", "25 %", "50 %", "75 %", "100 %", "150 %",
                            "200 %", "250 %", "300 %", "400 %", "Fit Width", "Fit Page"};

// A line edit that takes no typing at all: the "Size" caption.
class CaptionBox : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    // Accepting the key without using it also keeps it from travelling on to the parent widget.
    void keyPressEvent(QKeyEvent *event) override { event->accept(); }
};

QRadioButton *option(const QString &caption, const QString &tip, QWidget *parent)
{
    auto *button = new QRadioButton(caption, parent);
    button->setToolTip(tip);
    return button;
}

} // namespace

LanguageBar::LanguageBar(QToolBar *languagesBar, QToolBar *secondBar, platform::SettingsStore &settings,
                         MenuEntries menu, std::function<platform::TextControl *()> activeDocument)
    : QObject(languagesBar), settings_(settings), menu_(menu), activeDocument_(std::move(activeDocument))
{
    optTamil = option(QStringLiteral("Tamil"), QStringLiteral("Type In Tamil"), languagesBar);
    cmbFontTamil = fontBox(QStringLiteral("Select Hindi Font"), languagesBar);
    OptEnglish = option(QStringLiteral("English"), QStringLiteral("Type In English"), languagesBar);
    cmbFontEng = fontBox(QStringLiteral("Select English Font"), languagesBar);
    Text1 = new CaptionBox(QStringLiteral("Size"), languagesBar);
    Text1->setToolTip(QStringLiteral("Font Size In Points"));
    Text1->setFrame(false);
    Text1->setReadOnly(true);
    Text1->setMaximumWidth(Text1->fontMetrics().horizontalAdvance(QStringLiteral("Size  ")) + 4);
    cmbFontSize = new QComboBox(languagesBar);
    cmbFontSize->setEditable(true);
    cmbFontSize->addItems(kSizes);
    cmbFontSize->setToolTip(QStringLiteral("Select Font Size"));
    cmbFontSize->setInsertPolicy(QComboBox::NoInsert);
    cmbFontSize->setMinimumContentsLength(3);
    cmbZoom = new QComboBox(languagesBar);
    cmbZoom->addItems(kZooms);
    // Index 5 of kZooms is "100 %".
    cmbZoom->setCurrentIndex(5);
    cmbZoom->setToolTip(QStringLiteral("Select Zoom Level"));
    cmbZoom->setEnabled(false); // zoom comes with the page view

    // A group for each pair makes it exclusive by itself, so choosing a layout never unchecks a
    // language.
    auto *languages = new QButtonGroup(this);
    languages->addButton(optTamil);
    languages->addButton(OptEnglish);
    languagesBar->addWidget(optTamil);
    languagesBar->addWidget(cmbFontTamil);
    languagesBar->addWidget(OptEnglish);
    languagesBar->addWidget(cmbFontEng);
    languagesBar->addWidget(Text1);
    languagesBar->addWidget(cmbFontSize);
    languagesBar->addSeparator();
    auto *zoomPicture = new QLabel(QStringLiteral(" Zoom "), languagesBar);
    languagesBar->addWidget(zoomPicture);
    languagesBar->addWidget(cmbZoom);

    txtLayout = new QLineEdit(QStringLiteral("Layout"), secondBar);
    txtLayout->setReadOnly(true);
    txtLayout->setFrame(false);
    txtLayout->setMaximumWidth(txtLayout->fontMetrics().horizontalAdvance(QStringLiteral("Layout  ")) + 4);
    optLayTypeSpeak = option(QStringLiteral("Quillora"), QStringLiteral("Quillora Layout"), secondBar);
    optLayRemington = option(QStringLiteral("Enhanced Remington"), QStringLiteral("Remington Layout"), secondBar);
    // Checked before the signals are connected, so this default neither saves a setting nor
    // touches the menu marks.
    optLayTypeSpeak->setChecked(true); // the phonetic layout, as designed
    auto *layouts = new QButtonGroup(this);
    layouts->addButton(optLayTypeSpeak);
    layouts->addButton(optLayRemington);
    secondBar->addWidget(txtLayout);
    secondBar->addWidget(optLayTypeSpeak);
    secondBar->addWidget(optLayRemington);

    // Both buttons of a pair emit toggled on a switch, one turning on and one off; testing `on`
    // makes just the new choice act. toggled also fires for setChecked, which clicked would not.
    connect(optTamil, &QRadioButton::toggled, this, [this](bool on) { if (on) tamilClicked(); });
    connect(OptEnglish, &QRadioButton::toggled, this, [this](bool on) { if (on) englishClicked(); });
    connect(optLayRemington, &QRadioButton::toggled, this, [this](bool on) {
        if (!on)
            return;
        menuRemingtonLayout();
        focusDocument();
    });
    connect(optLayTypeSpeak, &QRadioButton::toggled, this, [this](bool on) {
        if (!on)
            return;
        menuTypeSpeakLayout();
        focusDocument();
    });
    connect(cmbFontTamil, &QComboBox::activated, this, [this] { tamilFontClicked(); });
    connect(cmbFontEng, &QComboBox::activated, this, [this] { englishFontClicked(); });
    connect(cmbFontSize, &QComboBox::activated, this, [this] { sizeClicked(); });

    // Enter in a box's edit field applies what was typed, unchecked and unsaved.
    connect(cmbFontTamil->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        if (auto *doc = activeDocument_())
            platform::skipOnFailure([&] { doc->SetFontName(cmbFontTamil->currentText()); });
        focusDocument();
    });
    connect(cmbFontEng->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        if (auto *doc = activeDocument_())
            platform::skipOnFailure([&] { doc->SetFontName(cmbFontEng->currentText()); });
        focusDocument();
    });
    connect(cmbFontSize->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        if (auto *doc = activeDocument_())
            platform::skipOnFailure([&] { doc->SetFontSize(cmbFontSize->currentText()); });
        focusDocument();
    });
}

QComboBox *LanguageBar::fontBox(const QString &tip, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setEditable(true); // Enter in the box applies a typed name
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setToolTip(tip);
    box->setMinimumContentsLength(14);
    // Keeps the box at a fixed width, so a long font name can't stretch the bar.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return box;
}

// Refills both boxes from the sorted faces, dropping the old entries first. No handler runs,
// because activated isn't emitted for changes made by code; selectStartFonts applies a choice.
void LanguageBar::fillFontLists(const QStringList &faces)
{
    const fontlists::FontLists lists = fontlists::sortFaces(faces);
    cmbFontTamil->clear();
    cmbFontTamil->addItems(lists.tamil);
    cmbFontEng->clear();
    cmbFontEng->addItems(lists.english);
}

// Needs fillFontLists to have run: with no Tamil font it throws, while a missing English font is
// just passed over. The size comes last, since the Tamil handler applies whatever the size box
// shows, and 24 is to remain.
void LanguageBar::selectStartFonts()
{
    if (cmbFontTamil->count() == 0)
        throw platform::ControlError(platform::kInvalidProperty, QStringLiteral("Invalid property value"));
    chooseTamilFont(0);
    if (cmbFontEng->count() > 0)
        chooseEnglishFont(0);
    chooseSize(7);
}

void LanguageBar::chooseTamilFont(int index)
{
    cmbFontTamil->setCurrentIndex(index);
    // setCurrentIndex doesn't emit activated, so the handler is called by hand, here and in the
    // two methods below.
    tamilFontClicked();
}

void LanguageBar::chooseEnglishFont(int index)
{
    cmbFontEng->setCurrentIndex(index);
    englishFontClicked();
}

void LanguageBar::chooseSize(int index)
{
    cmbFontSize->setCurrentIndex(index);
    sizeClicked();
}

// Checking the button runs tamilClicked only if it was not checked already; otherwise this just
// moves the focus to it.
void LanguageBar::selectTamil()
{
    optTamil->setFocus();
    optTamil->setChecked(true);
}

void LanguageBar::selectEnglish()
{
    OptEnglish->setFocus();
    OptEnglish->setChecked(true);
}

// Switches the language for the caret's sake. toggled is delivered before setChecked returns, so
// the flag covers exactly the handler's run and must be cleared afterwards, or later clicks would
// apply no font.
void LanguageBar::followTamil()
{
    following_ = true;
    selectTamil();
    following_ = false;
}

void LanguageBar::followEnglish()
{
    following_ = true;
    selectEnglish();
    following_ = false;
}

// Gives text typed next the face and size shown in the boxes. With a selection it does nothing,
// because setting them would reformat the selected text.
void LanguageBar::applyTypingFormat()
{
    auto *doc = activeDocument_();
    if (!doc || doc->SelLength() > 0)
        return;
    const QString face = (tamilSelected() ? cmbFontTamil : cmbFontEng)->currentText();
    const QString size = cmbFontSize->currentText();
    // Set only when it differs: setting it is an edit of an empty paragraph,
    // which the caret hears of again.
    if (!face.isEmpty() && doc->FontName().toString() != face)
        platform::skipOnFailure([&] { doc->SetFontName(face); });
    // A size that isn't a number is left out. Comparing as numbers makes "12" and "12.0" the same,
    // so no needless edit is made.
    bool known = false;
    const double points = size.toDouble(&known);
    if (known && doc->FontSize().toDouble() != points)
        platform::skipOnFailure([&] { doc->SetFontSize(size); });
}

void LanguageBar::selectRemington() { optLayRemington->setChecked(true); }
void LanguageBar::selectTypeSpeak() { optLayTypeSpeak->setChecked(true); }

bool LanguageBar::tamilSelected() const { return optTamil->isChecked(); }
bool LanguageBar::englishSelected() const { return OptEnglish->isChecked(); }
bool LanguageBar::remingtonSelected() const { return optLayRemington->isChecked(); }
bool LanguageBar::typeSpeakSelected() const { return optLayTypeSpeak->isChecked(); }

void LanguageBar::focusDocument()
{
    if (auto *doc = activeDocument_())
        doc->setFocus(Qt::OtherFocusReason);
}

// Makes Tamil the typing language and enables only its font box. While following it stops there;
// otherwise it swaps the sizes and applies the Tamil face and size.
void LanguageBar::tamilClicked()
{
    cmbFontTamil->setEnabled(true);
    cmbFontEng->setEnabled(false);
    clsCommon::instance().LangFlag = clsCommon::kTamil;
    focusDocument();
    if (following_)
        return; // the text at the caret has its face and size already
    // The box still shows the English size here, so it is saved before being overwritten: with 12
    // in the box, EngFontSize becomes 12 and the box takes the stored Tamil size, or 20 if there
    // is none.
    settings_.SaveSetting(QStringLiteral("EngFontSize"), cmbFontSize->currentText());
    cmbFontSize->setEditText(settings_.GetSetting(QStringLiteral("HinFontSize"), QStringLiteral("20")));
    tamilFontClicked();
}

// Mirrors tamilClicked, but sets the face and size itself: englishFontClicked would skip an empty
// document and leave the size out.
void LanguageBar::englishClicked()
{
    cmbFontTamil->setEnabled(false);
    cmbFontEng->setEnabled(true);
    clsCommon::instance().LangFlag = clsCommon::kEnglish;
    if (following_) {
        focusDocument();
        return; // the text at the caret has its face and size already
    }
    settings_.SaveSetting(QStringLiteral("HinFontSize"), cmbFontSize->currentText());
    cmbFontSize->setEditText(settings_.GetSetting(QStringLiteral("EngFontSize"), QStringLiteral("20")));
    if (auto *doc = activeDocument_()) {
        platform::skipOnFailure([&] { doc->SetFontName(cmbFontEng->currentText()); });
        platform::skipOnFailure([&] { doc->SetFontSize(cmbFontSize->currentText()); });
    }
    focusDocument();
}

// Saves the face as the default even with no document open. Face and size are guarded separately,
// so a refused face doesn't keep the size from being set.
void LanguageBar::tamilFontClicked()
{
    settings_.SaveSetting(QStringLiteral("HinFontDef"), cmbFontTamil->currentText());
    if (auto *doc = activeDocument_()) {
        platform::skipOnFailure([&] { doc->SetFontName(cmbFontTamil->currentText()); });
        platform::skipOnFailure([&] { doc->SetFontSize(cmbFontSize->currentText()); });
    }
    focusDocument();
}

void LanguageBar::englishFontClicked()
{
    auto *doc = activeDocument_();
    // An empty document is not touched; the choice is still saved below, and applyTypingFormat can
    // set it later.
    if (doc && doc->textLength() > 0) {
        platform::skipOnFailure([&] { doc->SetFontName(cmbFontEng->currentText()); });
        focusDocument();
    }
    settings_.SaveSetting(QStringLiteral("EngFontDef"), cmbFontEng->currentText());
}

// The size is not saved here; that happens when the language is switched.
void LanguageBar::sizeClicked()
{
    // Also in an empty document: the size chosen is the size typed next,
    // so that the box never shows one size while the text takes another.
    if (auto *doc = activeDocument_())
        platform::skipOnFailure([&] { doc->SetFontSize(cmbFontSize->currentText()); });
    focusDocument();
}

void LanguageBar::toggleLanguage()
{
    // The enabled English font box stands for English being current: the two click handlers keep
    // the boxes opposite to each other.
    if (cmbFontEng->isEnabled())
        selectTamil();
    else
        selectEnglish();
}

// Sets the marks from LangFlag each time the menu opens, so they match the typing language even
// after it was switched on the bar.
void LanguageBar::languagesMenuOpening()
{
    const bool tamil = clsCommon::instance().LangFlag == clsCommon::kTamil;
    menu_.langsTam->setChecked(tamil);
    menu_.langsEng->setChecked(!tamil);
}

void LanguageBar::menuTamil()
{
    menu_.langsTam->setChecked(true);
    menu_.langsEng->setChecked(false);
    if (optTamil->isEnabled()) // a disabled bar (no document open) changes only the marks
        selectTamil();
}

void LanguageBar::menuEnglish()
{
    menu_.langsEng->setChecked(true);
    menu_.langsTam->setChecked(false);
    if (OptEnglish->isEnabled())
        selectEnglish();
}

// From the menu, checking the button brings toggled back into this method; the button is checked
// by then, so it doesn't recurse further. The marks and the setting are then written twice with
// the same values.
void LanguageBar::menuRemingtonLayout()
{
    // The menu and the bar are one choice: the document types what both show.
    if (!optLayRemington->isChecked())
        optLayRemington->setChecked(true);
    menu_.layRom->setChecked(false);
    menu_.layRem->setChecked(true);
    settings_.SaveSetting(QStringLiteral("Layout"), QStringLiteral("Rem"));
}

// The counterpart for the other layout, saved as "Rom". The same isChecked test ends the round
// trip between button and menu.
void LanguageBar::menuTypeSpeakLayout()
{
    if (!optLayTypeSpeak->isChecked())
        optLayTypeSpeak->setChecked(true);
    menu_.layRem->setChecked(false);
    menu_.layRom->setChecked(true);
    settings_.SaveSetting(QStringLiteral("Layout"), QStringLiteral("Rom"));
}

} // namespace shell
