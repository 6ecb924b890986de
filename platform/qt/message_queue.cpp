/*
 * Keeps messages in one deque under one mutex. A post is merged with a queued match or appended at
 * the back. A take scans from the front, so a keyboard-only take leaves earlier messages waiting.
 */
#include "platform/qt/message_queue.h"

#include <algorithm>

namespace platform::qt {

MessageQueue::MessageQueue(std::function<void()> posted) : posted_(std::move(posted)) {}

void MessageQueue::post(const Message& message) {
    {
        std::lock_guard lock(mutex_);
        auto same = [&](const Message& queued) {
            return queued.kind == message.kind &&
                   (message.kind == Msg::Size ||
                    (message.kind == Msg::Timer && queued.code == message.code));
        };
        auto queued = std::find_if(messages_.begin(), messages_.end(), same);
        // A newer Size keeps the old one's place, ahead of messages posted in between.
        if (queued == messages_.end()) {
            messages_.push_back(message);
        } else if (message.kind == Msg::Size) {
            *queued = message;
        }
    }
    // The mutex is not recursive, so under it posted_ could not call back into the queue.
    if (posted_) {
        posted_();
    }
}

std::optional<Message> MessageQueue::take(Take take) {
    std::lock_guard lock(mutex_);
    auto wanted = [&](const Message& queued) {
        return take == Take::Any || isKeyboardMessage(queued.kind);
    };
    auto found = std::find_if(messages_.begin(), messages_.end(), wanted);
    if (found == messages_.end()) {
        return std::nullopt;
    }
    // Moved out first, since erase destroys the element.
    Message message = std::move(*found);
    messages_.erase(found);
    return message;
}

bool MessageQueue::empty() const {
    std::lock_guard lock(mutex_);
    return messages_.empty();
}

}  // namespace platform::qt
