#pragma once
// The \fonttbl destination: font names and their character sets by index.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <string_view>

namespace rtf {

struct FontInfo {
    QString name;
    int charset = 0;
    int codePage = 0; // \cpg, or the code page of the charset; 0 for the document's
    bool glyph = false;
};

class FontTable {
public:
    void setIndex(int index);
    void setCharset(int charset) { charset_ = charset; }
    void setCodePage(int codePage) { codePage_ = codePage; }
    // Name bytes; a ';' ends the entry.
    void text(std::string_view bytes);
    void groupEnd() { commit(); }

    const FontInfo *find(int index) const;

private:
    void commit();

    QHash<int, FontInfo> fonts_;
    int index_ = -1;
    int charset_ = 0;
    int codePage_ = 0;
    QByteArray name_;
};

} // namespace rtf
