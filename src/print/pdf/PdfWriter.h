#pragma once
// A paint device that writes PDF through cairo. Text is shaped with
// HarfBuzz and drawn with the letters each shaped cluster stands for, so
// that the PDF's text can be searched and copied; runs in the Tamil glyph
// font are written as Unicode Tamil in the Unicode face that font is built
// from, so the page looks the same. Fonts are embedded as subsets; images
// once, however often they are drawn.
//
// Its unit is the point (72 to the inch). Paint on it with one QPainter for
// the whole document, call newPage() between pages, and finish() after the
// painter has ended.
#include <QPaintDevice>
#include <QSizeF>
#include <QString>

#include <memory>

class QIODevice;

namespace pdf {

class PdfEngine;

class PdfWriter : public QPaintDevice {
public:
    // Writes to `out`, which must stay open until finish(); pages of
    // `pageSize` points.
    PdfWriter(QIODevice &out, const QSizeF &pageSize);
    ~PdfWriter() override;
    PdfWriter(const PdfWriter &) = delete;
    PdfWriter &operator=(const PdfWriter &) = delete;

    void setTitle(const QString &title);
    // The size of the page about to be drawn and those after it: call it
    // before drawing on the page, right after newPage().
    void setPageSize(const QSizeF &points);
    QSizeF pageSize() const { return pageSize_; }
    // Ends the page drawn so far and starts the next.
    void newPage();
    // Writes the rest of the file. False, with errorString() saying why,
    // when anything could not be drawn or written.
    bool finish();
    QString errorString() const;

    QPaintEngine *paintEngine() const override;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    std::unique_ptr<PdfEngine> engine_;
    QSizeF pageSize_;
};

} // namespace pdf
