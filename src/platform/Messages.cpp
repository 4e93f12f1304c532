/*
 * Sends each message to one replaceable handler shared by the whole program, or to standard error
 * while none is set.
 */
#include "platform/Messages.h"

#include <cstdio>

namespace platform {
namespace {

MessageHandler &currentHandler()
{
    // Built on first use, so a handler can be set even while other static objects are being
    // constructed.
    static MessageHandler handler;
    return handler;
}

MsgResult printToStandardError(const MessageRequest &request)
{
    std::fprintf(stderr, "%s: %s\n", qPrintable(request.title), qPrintable(request.text));
    switch (request.buttons) {
    case MsgButtons::OK:
        return MsgResult::OK;
    case MsgButtons::OKCancel:
    case MsgButtons::YesNoCancel:
        return MsgResult::Cancel; // nobody to ask: take the answer that changes nothing
    case MsgButtons::YesNo:
        return MsgResult::No;
    }
    return MsgResult::OK;
}

} // namespace

QString appTitle()
{
    return QStringLiteral("Quillora");
}

MsgResult MsgBox(const QString &text, MsgButtons buttons, MsgIcon icon, const QString &title)
{
    const MessageRequest request{text, buttons, icon, title};
    if (currentHandler())
        return currentHandler()(request);
    return printToStandardError(request);
}

MessageHandler setMessageHandler(MessageHandler handler)
{
    // Moved out before the new one goes in, so the caller can hand it back later to restore it.
    MessageHandler previous = std::move(currentHandler());
    currentHandler() = std::move(handler);
    return previous;
}

} // namespace platform
