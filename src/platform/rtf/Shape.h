#pragma once
// What the reader gathers of one \shp: where it lies and what it shows (its
// "pib" picture, or the file our own writer puts in it). Shapes that show
// neither (text boxes, lines) are left to their \shprslt.
#include "DocumentObjects.h"

#include <QByteArray>
#include <QSizeF>
#include <QString>

namespace rtf {

enum class Word;

class Shape {
public:
    void controlWord(Word word, int parameter);
    void property(const QByteArray &name, const QByteArray &value);
    void setPicture(const QByteArray &bytes, const std::array<int, 4> &distances);
    void setFile(const QString &name, const QByteArray &bytes);

    bool showsSomething() const { return !picture_.isEmpty() || !fileBytes_.isNull(); }
    // Whether the shape sits in the line (a picture Word wrote as a shape).
    bool inLine() const { return inLine_; }
    // The object, its data added to `document`.
    DocumentObject object(QTextDocument &document) const;

    // Set once the shape became an object: its \shprslt is then skipped.
    bool taken = false;

private:
    int left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
    int xFrom_ = -1, yFrom_ = -1; // Origin, or -1 when not given
    bool xIgnore_ = false, yIgnore_ = false;
    int posRelH_ = -1, posRelV_ = -1;
    bool inLine_ = false;
    std::array<int, 4> distances_{};
    QByteArray picture_;
    QString fileName_;
    QByteArray fileBytes_;
};

} // namespace rtf
