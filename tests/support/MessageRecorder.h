/*
 * Installs a message handler that stores each request in order and returns one fixed answer, and
 * puts the previous handler back when it goes. Nested recorders must therefore end in reverse
 * order.
 */
#pragma once
// Answers every message box during a test and remembers what was shown.
#include "platform/Messages.h"
#include <QList>

class MessageRecorder {
public:
    explicit MessageRecorder(platform::MsgResult answer = platform::MsgResult::OK)
    {
        previous_ = platform::setMessageHandler([this, answer](const platform::MessageRequest &r) {
            shown.append(r);
            return answer;
        });
    }
    ~MessageRecorder() { platform::setMessageHandler(std::move(previous_)); }
    // The handler holds this object's address, so the object must not be copied.
    MessageRecorder(const MessageRecorder &) = delete;
    MessageRecorder &operator=(const MessageRecorder &) = delete;

    QList<platform::MessageRequest> shown;

private:
    platform::MessageHandler previous_;
};
