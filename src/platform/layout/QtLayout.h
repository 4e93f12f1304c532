#pragma once
// Qt's own document layout, with the calls the column layout forwards to it
// opened up. It lives in Qt's private headers: a change there shows in the
// layout tests first.
#include <QtGui/private/qtextdocumentlayout_p.h>

namespace platform::layout {

class QtLayout : public QTextDocumentLayout {
public:
    using QTextDocumentLayout::QTextDocumentLayout;
    void changed(int from, int oldLength, int length) { documentChanged(from, oldLength, length); }
    void resizeObject(QTextInlineObject item, int position, const QTextFormat &format)
    {
        resizeInlineObject(item, position, format);
    }
    void positionObject(QTextInlineObject item, int position, const QTextFormat &format)
    {
        positionInlineObject(item, position, format);
    }
    void drawObject(QPainter *painter, const QRectF &rect, QTextInlineObject object, int position,
                    const QTextFormat &format)
    {
        drawInlineObject(painter, rect, object, position, format);
    }
};

} // namespace platform::layout
