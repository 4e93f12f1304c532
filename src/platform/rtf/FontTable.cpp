/*
 * Collects one font entry at a time from setters and name bytes, and commit() files it under its
 * index for find().
 */
#include "FontTable.h"

#include "Charsets.h"

namespace rtf {

void FontTable::setIndex(int index)
{
    // Files an entry that had no ';' before its fields are reset.
    commit();
    index_ = index;
    charset_ = 0;
    codePage_ = 0;
}

void FontTable::text(std::string_view bytes)
{
    for (char c : bytes) {
        if (c == ';')
            commit();
        else if (index_ >= 0 && name_.size() < 256)
            name_.append(c);
    }
}

void FontTable::commit()
{
    if (index_ < 0)
        return;
    FontInfo info;
    QString name;
    appendWindows1252(std::string_view(name_.constData(), std::size_t(name_.size())), name);
    info.name = name.trimmed();
    info.charset = charset_;
    // An explicit code page wins over the charset's.
    info.codePage = codePage_ ? codePage_ : codePageOfCharset(charset_);
    info.glyph = isGlyphFont(info.name, charset_);
    // The first definition of an index wins, as later ones are usually
    // alternates written by the same tool.
    if (!fonts_.contains(index_))
        fonts_.insert(index_, info);
    // Without an index, further name bytes and a second commit do nothing, so a ';' followed by
    // groupEnd() files one entry.
    index_ = -1;
    name_.clear();
}

const FontInfo *FontTable::find(int index) const
{
    auto it = fonts_.constFind(index);
    return it == fonts_.constEnd() ? nullptr : &it.value();
}

} // namespace rtf
