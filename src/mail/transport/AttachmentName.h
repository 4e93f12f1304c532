#pragma once
// The file name an attachment gets from the mail's subject.
#include <QString>

namespace mail::transport {

// subject + ".RTF", made safe as one file name: characters a file name cannot
// hold (/ \ : * ? " < > | and control characters) become "_", leading dots
// and trailing dots and blanks go (so "../x" cannot leave its folder), and a
// subject that leaves nothing gives "Document.RTF".
QString attachmentFileName(const QString &subject);

} // namespace mail::transport
