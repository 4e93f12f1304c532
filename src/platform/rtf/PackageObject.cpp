#include "PackageObject.h"

#include <QtEndian>

namespace rtf {
namespace {

constexpr quint32 kOleVersion = 0x00000501;
constexpr quint32 kEmbedded = 2;

void putU16(QByteArray &out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void putU32(QByteArray &out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

// Names in the old 8-bit part: Latin-1 where they fit, '_' where not; the
// Unicode part after the data keeps them whole.
QByteArray ansi(const QString &text)
{
    QByteArray out;
    for (QChar ch : text)
        out.append(ch.unicode() < 0x100 && ch.unicode() >= 0x20 ? char(ch.unicode()) : '_');
    return out;
}

void putAnsiZ(QByteArray &out, const QString &text)
{
    out.append(ansi(text));
    out.append('\0');
}

void putWide(QByteArray &out, const QString &text)
{
    putU32(out, quint32(text.size()));
    for (QChar ch : text)
        putU16(out, ch.unicode());
}

// Reads little-endian numbers and strings from a byte array, refusing to run
// past its end.
class Cursor {
public:
    explicit Cursor(const QByteArray &data) : data_(data) {}
    bool u16(quint16 *v)
    {
        if (left() < 2)
            return false;
        *v = qFromLittleEndian<quint16>(data_.constData() + at_);
        at_ += 2;
        return true;
    }
    bool u32(quint32 *v)
    {
        if (left() < 4)
            return false;
        *v = qFromLittleEndian<quint32>(data_.constData() + at_);
        at_ += 4;
        return true;
    }
    bool zString(QByteArray *s)
    {
        const qsizetype end = data_.indexOf('\0', at_);
        if (end < 0)
            return false;
        *s = data_.mid(at_, end - at_);
        at_ = end + 1;
        return true;
    }
    bool bytes(qsizetype n, QByteArray *out)
    {
        if (n < 0 || left() < n)
            return false;
        *out = data_.mid(at_, n);
        at_ += n;
        return true;
    }
    bool skip(qsizetype n)
    {
        if (n < 0 || left() < n)
            return false;
        at_ += n;
        return true;
    }
    bool wide(QString *s)
    {
        quint32 n = 0;
        if (!u32(&n) || qsizetype(n) > left() / 2)
            return false;
        s->resize(qsizetype(n));
        for (quint32 i = 0; i < n; ++i) {
            quint16 c = 0;
            u16(&c);
            (*s)[qsizetype(i)] = QChar(c);
        }
        return true;
    }
    qsizetype left() const { return data_.size() - at_; }
    qsizetype at() const { return at_; }

private:
    const QByteArray &data_;
    qsizetype at_ = 0;
};

} // namespace

QByteArray packageObject(const QString &fileName, const QByteArray &bytes)
{
    // The package's own data: label, source path, a temporary path, the file.
    QByteArray native;
    putU16(native, 2);
    putAnsiZ(native, fileName);
    putAnsiZ(native, fileName);
    putU16(native, 0);
    putU16(native, 3); // an embedded file
    putU32(native, quint32(ansi(fileName).size() + 1));
    putAnsiZ(native, fileName);
    putU32(native, quint32(bytes.size()));
    native.append(bytes);
    putWide(native, fileName); // temporary path, label and source path in Unicode
    putWide(native, fileName);
    putWide(native, fileName);

    QByteArray out;
    putU32(out, kOleVersion);
    putU32(out, kEmbedded);
    putU32(out, 8); // "Package" and its terminating zero
    out.append("Package", 8);
    putU32(out, 0); // no topic
    putU32(out, 0); // no item
    putU32(out, quint32(native.size()));
    out.append(native);
    putU32(out, kOleVersion); // no presentation
    putU32(out, 0);
    return out;
}

bool readPackageObject(const QByteArray &data, QString *fileName, QByteArray *bytes)
{
    Cursor c(data);
    quint32 version = 0, format = 0, classLength = 0;
    if (!c.u32(&version) || !c.u32(&format) || format != kEmbedded || !c.u32(&classLength))
        return false;
    QByteArray className;
    if (!c.bytes(qsizetype(classLength), &className) || !className.startsWith("Package"))
        return false;
    quint32 topic = 0, item = 0, nativeSize = 0;
    if (!c.u32(&topic) || !c.skip(qsizetype(topic)) || !c.u32(&item) || !c.skip(qsizetype(item))
        || !c.u32(&nativeSize) || qsizetype(nativeSize) > c.left())
        return false;
    QByteArray nativeData;
    c.bytes(qsizetype(nativeSize), &nativeData);

    Cursor n(nativeData);
    quint16 header = 0, unknown = 0, kind = 0;
    QByteArray label, source, temporary;
    quint32 temporaryLength = 0, size = 0;
    if (!n.u16(&header) || !n.zString(&label) || !n.zString(&source) || !n.u16(&unknown) || !n.u16(&kind)
        || kind != 3 || !n.u32(&temporaryLength) || !n.zString(&temporary) || !n.u32(&size)
        || !n.bytes(qsizetype(size), bytes))
        return false;
    *fileName = QString::fromLatin1(label);
    // The Unicode names, where the writer added them.
    QString wideTemporary, wideLabel;
    if (n.wide(&wideTemporary) && n.wide(&wideLabel) && !wideLabel.isEmpty())
        *fileName = wideLabel;
    // Only the name: a path from the document never decides where anything goes.
    *fileName = fileName->section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1);
    return true;
}

} // namespace rtf
