#pragma once
// Lays out and draws a document's objects (rtf::DocumentObject): pictures
// from their compressed bytes, decoded at the size they are shown and kept
// in a small cache, so that a document of many photos holds the photos'
// files and only the few in view as pixels; embedded files as their icon and
// name; the anchors of fixed objects as nothing (the page view draws those).
#include "platform/rtf/DocumentObjects.h"

#include <QCache>
#include <QImage>
#include <QObject>
#include <QTextObjectInterface>

class QPaintDevice;
class QTextDocument;

namespace platform {

class ObjectPainter : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    // Decoded pixels kept at most, in bytes.
    static constexpr qsizetype kCacheBytes = 96 * 1024 * 1024;

    explicit ObjectPainter(QObject *parent = nullptr);

    // Takes over the objects of `document`'s layout.
    void install(QTextDocument *document);

    // Fast display: while drawing on `screen`, pictures are framed boxes.
    // Anything else drawn on (a printer, a PDF) gets the pictures.
    void setFastDisplay(bool on, const QPaintDevice *screen);
    bool fastDisplay() const { return fast_; }

    QSizeF intrinsicSize(QTextDocument *document, int position, const QTextFormat &format) override;
    void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *document, int position,
                    const QTextFormat &format) override;

    // Draws what `object` shows (distances not included) into `rect`.
    void drawContent(QPainter *painter, const QRectF &rect, const QTextDocument &document,
                     const rtf::DocumentObject &object);

    // The number of pictures decoded since this painter was made (for tests
    // and the benchmark: pictures out of view are never decoded).
    int decodeCount() const { return decodes_; }

private:
    static QSizeF naturalSize(const QTextDocument &document, const QString &name, QSizeF given);
    QImage picture(const QTextDocument &document, const QString &name, QSize pixels);
    void drawPlaceholder(QPainter *painter, const QRectF &rect, bool broken) const;

    QCache<QString, QImage> decoded_{kCacheBytes};
    bool fast_ = false;
    const QPaintDevice *screen_ = nullptr;
    int decodes_ = 0;
};

} // namespace platform
