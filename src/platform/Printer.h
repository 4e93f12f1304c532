#pragma once
// The printer (`Printer`): the one the print dialogs choose and set up. A
// job opens with the first thing printed and ends with EndDoc; between
// them every page is drawn on the job's one painter, its device context.
#include <memory>

class QPainter;
class QPrinter;

namespace platform {

class Printer {
public:
    static Printer &instance();

    QPrinter &device() { return *printer_; }

    // Prints nothing: opens the job and its first sheet when none is open.
    // A printer that cannot start a job fails with 482.
    void Print();
    // The open job's painter; nullptr while no job is open.
    QPainter *hDC() const { return painter_.get(); }
    // Starts a new sheet of the open job (482 with none open).
    void NewPage();
    // Ends the open job and sends it; with none open, nothing happens.
    void EndDoc();

    // 1 portrait, 2 landscape; other values fail with 380.
    int Orientation() const;
    void SetOrientation(int orientation);

    Printer(const Printer &) = delete;
    Printer &operator=(const Printer &) = delete;
    ~Printer();

private:
    Printer();
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPainter> painter_;
};

} // namespace platform
