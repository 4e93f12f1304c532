#pragma once
// A single-document window that types through the layouts. The full
// multi-document editor replaces it.
#include <QMainWindow>

namespace platform {
class TextControl;
}

class EditorWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit EditorWindow(QWidget *parent = nullptr);
    platform::TextControl *document() const { return document_; }

private:
    void updateTitle();
    void applyLanguageFont();

    platform::TextControl *document_;
    bool remington_ = false;
    QString tamilFamily_;
    QString englishFamily_;
};
