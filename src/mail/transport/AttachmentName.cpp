#include "mail/transport/AttachmentName.h"

namespace mail::transport {

namespace {

bool forbidden(QChar c)
{
    static const QString reserved = QStringLiteral("/\\:*?\"<>|");
    return c.category() == QChar::Other_Control || c.category() == QChar::Other_Format
        || c.isSurrogate() || reserved.contains(c);
}

// Long subjects stay well inside the 255 bytes a file name may take.
constexpr int kMaxStemChars = 100;

} // namespace

QString attachmentFileName(const QString &subject)
{
    QString stem;
    stem.reserve(subject.size());
    for (int i = 0; i < subject.size(); ++i) {
        const QChar c = subject.at(i);
        // A character outside the basic plane is a surrogate pair: keep both halves.
        if (c.isHighSurrogate() && i + 1 < subject.size() && subject.at(i + 1).isLowSurrogate()) {
            stem += c;
            stem += subject.at(++i);
            continue;
        }
        stem += forbidden(c) ? QChar(u'_') : c;
    }
    stem = stem.left(kMaxStemChars);
    if (!stem.isEmpty() && stem.back().isHighSurrogate())
        stem.chop(1);
    // A leading dot would hide the file and "." or ".." would name a folder.
    int start = 0;
    while (start < stem.size() && (stem.at(start) == u'.' || stem.at(start).isSpace()))
        ++start;
    int end = stem.size();
    while (end > start && (stem.at(end - 1) == u'.' || stem.at(end - 1).isSpace()))
        --end;
    stem = stem.mid(start, end - start);
    if (stem.isEmpty())
        stem = QStringLiteral("Document");
    return stem + QStringLiteral(".RTF");
}

} // namespace mail::transport
