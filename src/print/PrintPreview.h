#pragma once
// frmPrintView: the print preview. It shows the active document one page at
// a time, as large as the window allows, pages through it with the scroll
// bar or the buttons, and prints it. Not modal; it reads the active
// document afresh on every activation and paint.
#include <QWidget>
#include <functional>

class QPushButton;
class QScrollBar;
class QToolBar;

namespace platform {
class CommonDialog;
class TextControl;
} // namespace platform

namespace print {

class frmPrintView : public QWidget {
    Q_OBJECT
public:
    using ActiveDocument = std::function<platform::TextControl *()>;

    frmPrintView(QWidget *mainWindow, ActiveDocument activeDocument, platform::CommonDialog &dlgComm);

    // What every activation of the window does: maximise, lay out the
    // picture for the page's shape, set the zoom that fits, show page 1.
    void activate();

    QToolBar *Toolbar1;
    QPushButton *cmdPrint, *cmdPPage, *cmdNPage, *Command3;
    QWidget *picView;
    QScrollBar *VScroll1;

    // "&Print...": the print dialog, then the pages chosen, at their true
    // size; the preview closes unless the dialog was cancelled.
    void print();

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class PagePicture;
    void placeControls();
    void pageChange();
    void nextPage();
    void previousPage();
    void paintPage(QPainter &painter);

    ActiveDocument activeDocument_;
    platform::CommonDialog &dlgComm_;
    // The document's PrintZoom before the preview first changed it.
    int zoomBefore_ = 0;
    bool zoomNoted_ = false;
};

} // namespace print
