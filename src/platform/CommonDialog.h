#pragma once
// The main window's one common dialog (`dlgComm`): open, save, colour,
// font, print and print setup. Its properties stay set from one use to the
// next.
#include <QColor>
#include <QFont>
#include <QString>
#include <functional>

class QWidget;

namespace platform {

enum class DialogKind { Open, Save, Color, Font, Print, PrintSetup };

class CommonDialog {
public:
    // The dialogs are modal to `owner` (may be null).
    explicit CommonDialog(QWidget *owner = nullptr) : owner_(owner) {}

    QString FileName;
    // Pipe-separated description|pattern pairs:
    // "Rich Text File (*.rtf) |*.rtf|Text File (*.txt) |*.txt|".
    QString Filter;
    int FilterIndex = 1;   // 1-based: the filter shown first, and the one last chosen
    int Flags = 0;
    bool CancelError = false;
    QString DialogTitle;
    QColor Color = Qt::black;
    QFont Font;

    // The printer dialogs. Flags: kPrintSetup shows the setup dialog in
    // place of the print dialog; kHidePrintToFile and kNoSelection leave
    // those choices out; on return kPageNums says the user chose a page
    // range, FromPage to ToPage within Min to Max. Copies is how many
    // copies the user asked for: the program prints each itself, so the
    // printer is left at one. Orientation is 1 portrait, 2 landscape.
    static constexpr int kPageNums = 2;
    static constexpr int kNoSelection = 4;
    static constexpr int kPrintSetup = 64;
    static constexpr int kHidePrintToFile = 0x100000;
    int Copies = 1;
    int FromPage = 0;
    int ToPage = 0;
    int Min = 0;
    int Max = 0;
    int Orientation = 1;

    // Each shows its modal dialog and on OK keeps the result (FileName and
    // FilterIndex, Color, Font). On cancel nothing changes, and when
    // CancelError is set the call fails with 32755.
    void ShowOpen();
    void ShowSave();
    void ShowColor();
    void ShowFont();
    // The print dialog, or with kPrintSetup in Flags the print setup
    // dialog, for the Printer.
    void ShowPrinter();

    // Test seam: when set, `responder` answers every dialog instead of the
    // user. It may change the properties of `dialog` and returns true for
    // OK, false for Cancel. An empty function restores the real dialogs.
    using Responder = std::function<bool(CommonDialog &dialog, DialogKind kind)>;
    static void setResponder(Responder responder);

    // The filter in Qt's form, one "Description (patterns)" per pair.
    static QStringList qtFilters(const QString &filter);

private:
    void show(DialogKind kind);
    bool runDialog(DialogKind kind);
    bool runFileDialog(DialogKind kind);
    bool runPrintDialog();
    bool runPrintSetupDialog();

    QWidget *owner_ = nullptr;
};

} // namespace platform
