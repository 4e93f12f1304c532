#pragma once
// Where each page of a document begins. The document is laid out as one long
// column the width of the text area; pages are cut from it between lines, so
// that an edit in the middle of a long document moves the lines after it
// without laying them out again. A page ends before the first line that
// would run past the text area's foot, before a paragraph that asks for a
// new page, or before a paragraph kept together that the foot would cut.
#include <memory>
#include <vector>

#include <QtGlobal>

class QTextDocument;

namespace platform {
namespace layout {
class ColumnLayout;
}

class PageBreaks {
public:
    using Starts = std::vector<double>;

    // Document y of the first line of each page; never empty.
    std::shared_ptr<const Starts> starts() const { return starts_; }
    int pages() const { return int(starts_->size()); }

    // The text from `from` to `to` (positions after the change) changed.
    // Pages from the one holding it on are cut again at the next update.
    void noteChange(int from, int to);
    void invalidateAll();

    // Cuts the invalidated pages again; forces the layout of the document.
    void update(const QTextDocument &document, double textHeight);

private:
    struct Page {
        double start;
        int firstBlock; // where a walk over this page's lines begins
    };
    void publish();

    std::vector<Page> pages_{Page{0, 0}};
    std::shared_ptr<const Starts> starts_ = std::make_shared<const Starts>(Starts{0});

    // Changes noted since the last update: one range, or everything.
    int changedFrom_ = -1, changedTo_ = -1;
    bool changedMore_ = false;
    bool all_ = true;
    double textHeight_ = -1;
    double documentHeight_ = -1;
    // How often the column layout had moved lines when the cuts were made.
    const layout::ColumnLayout *movesOf_ = nullptr;
    quint64 movesSeen_ = 0;
};

} // namespace platform
