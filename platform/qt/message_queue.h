// The window thread's queue of input messages. Any thread may post; the
// window thread takes messages out, either by dispatching them from the event
// loop or by polling during a long command.
#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <optional>

#include "platform/window.h"

namespace platform::qt {

inline Message makeMessage(Msg kind, int code = 0, unsigned flags = 0, Point pt = {}) {
    Message message;
    message.kind = kind;
    message.code = code;
    message.flags = flags;
    message.pt = pt;
    return message;
}

class MessageQueue {
  public:
    // posted runs after every post, outside the queue's lock; the back end
    // uses it to wake the window thread.
    explicit MessageQueue(std::function<void()> posted);

    // Appends a message. A Size message replaces a queued one, and a Timer
    // message is dropped while one for the same timer is still queued, as the
    // window system coalesces them.
    void post(const Message& message);
    // Removes the first message, or the first keyboard message.
    std::optional<Message> take(Take take);
    bool empty() const;

  private:
    mutable std::mutex mutex_;
    std::deque<Message> messages_;
    std::function<void()> posted_;
};

}  // namespace platform::qt
