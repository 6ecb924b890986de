// The headless session's message queue, message loop and virtual clock.
#include <algorithm>
#include <utility>

#include "platform/headless/session_impl.h"
#include "platform/threads.h"

namespace platform::headless {

namespace {

// Returns the end iterator when nothing matches; for Take::Any on an empty queue, begin() is
// already that end. The caller must hold the mutex and use the iterator before the queue changes.
std::deque<Message>::iterator firstMatching(std::deque<Message>& queue, Take take) {
    if (take == Take::Any) {
        return queue.begin();
    }
    return std::find_if(queue.begin(), queue.end(),
                        [](const Message& m) { return isKeyboardMessage(m.kind); });
}

// Moves the scheduled messages whose polls have passed into the queue.
void releaseDue(Session::Impl& impl) {
    // The comparison is strict, so a message has to miss the given number of polls first. Posted
    // with 2 when the count is 3, it is stored as 5, is missed by polls 4 and 5, and is released
    // by poll 6.
    auto due = [&](const ScheduledMessage& s) { return s.availableAfterPoll < impl.polls; };
    for (const ScheduledMessage& s : impl.scheduled) {
        if (due(s)) {
            impl.queue.push_back(s.message);
        }
    }
    // Uses the same test as the loop above, with the poll count unchanged between them, so exactly
    // the messages just queued are removed.
    std::erase_if(impl.scheduled, due);
}

// Moves the conditional messages that are ready into the queue.
void releaseReady(Session::Impl& impl) {
    for (ConditionalMessage& c : impl.conditional) {
        // The condition runs with the session's mutex held, so it must not call a Session method
        // that locks, such as pollCount. It is asked again at each poll until it returns true.
        if (c.ready && c.ready()) {
            impl.queue.push_back(c.message);
            // An emptied function marks the entry as delivered, and the erase below removes it. An
            // entry posted with an empty function is removed the same way, without being queued.
            c.ready = nullptr;
        }
    }
    std::erase_if(impl.conditional, [](const ConditionalMessage& c) { return !c.ready; });
}

// Moves the scheduled message that would arrive first into the queue.
void releaseNext(Session::Impl& impl) {
    // The list must not be empty, since the result is dereferenced. Among equal poll numbers
    // min_element picks the first, which keeps the order of posting.
    const auto next = std::min_element(impl.scheduled.begin(), impl.scheduled.end(),
                                       [](const ScheduledMessage& a, const ScheduledMessage& b) {
                                           return a.availableAfterPoll < b.availableAfterPoll;
                                       });
    impl.queue.push_back(next->message);
    impl.scheduled.erase(next);
}

}  // namespace

HeadlessWindow& Session::window() {
    return *impl_->window;
}

Window& Session::mainWindow() {
    return *impl_->window;
}

void Session::post(const Message& message) {
    std::lock_guard lock(impl_->mutex);
    impl_->queue.push_back(message);
}

void Session::postAfterPolls(int polls, const Message& message) {
    std::lock_guard lock(impl_->mutex);
    if (polls <= 0) {
        impl_->queue.push_back(message);
    } else {
        impl_->scheduled.push_back({impl_->polls + polls, message});
    }
}

void Session::postWhen(std::function<bool()> ready, const Message& message) {
    std::lock_guard lock(impl_->mutex);
    impl_->conditional.push_back({std::move(ready), message});
}

int Session::pollCount() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->polls;
}

std::size_t Session::queuedMessages() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->queue.size();
}

std::optional<int> Session::quitCode() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->quitCode;
}

// Each call counts as one poll, whether or not it finds a message. A negative wait means no time
// limit, zero only looks, and a positive wait is spent on the virtual clock without really
// sleeping.
std::optional<Message> Session::takeMessage(Take take, int waitMs) {
    // Runs before the mutex is taken, so that work done here can itself lock the session.
    serveWindowThreadRequests();
    std::lock_guard lock(impl_->mutex);
    ++impl_->polls;
    impl_->clock += impl_->clockStepPerPoll;
    releaseDue(*impl_);
    releaseReady(*impl_);
    auto found = firstMatching(impl_->queue, take);
    if (waitMs < 0) {
        // Rather than block, an unlimited wait brings scheduled messages forward without raising
        // the poll count. When only keyboard messages are wanted, others released on the way stay
        // queued for a later call.
        while (found == impl_->queue.end() && !impl_->scheduled.empty()) {
            releaseNext(*impl_);
            // Adding to a deque invalidates its iterators, so the search has to start again.
            found = firstMatching(impl_->queue, take);
        }
        if (found == impl_->queue.end()) {
            throw UnansweredQuestion(
                std::string("The program waits for ") +
                (take == Take::Keyboard ? "a keyboard message" : "a message") +
                " with no time limit, but none is queued or scheduled.\nTranscript so far:\n" +
                transcriptLines(impl_->transcript));
        }
    }
    if (found == impl_->queue.end()) {
        if (waitMs > 0) {
            // Only a wait that found nothing uses up its time: with the clock at 100, a step of 10
            // and a wait of 50, it ends at 160.
            impl_->clock += static_cast<std::uint32_t>(waitMs);
        }
        return std::nullopt;
    }
    Message message = std::move(*found);
    impl_->queue.erase(found);
    return message;
}

void Session::postQuit(int exitCode) {
    std::lock_guard lock(impl_->mutex);
    impl_->quitCode = exitCode;
}

// Handles what is queued now, including messages the handler posts meanwhile. It counts no poll
// and releases no scheduled or conditional messages.
void Session::dispatchPending(WindowHandler& handler) {
    for (;;) {
        serveWindowThreadRequests();
        Message message;
        {
            std::lock_guard lock(impl_->mutex);
            // Checked before each message, so a quit posted by the handler leaves the remaining
            // messages in the queue.
            if (impl_->quitCode || impl_->queue.empty()) {
                return;
            }
            message = std::move(impl_->queue.front());
            impl_->queue.pop_front();
        }
        // The mutex is released by now, so the handler can post messages or quit.
        handler.onMessage(message);
    }
}

int Session::runMessageLoop(WindowHandler& handler) {
    adoptWindowThread();
    dispatchPending(handler);
    std::lock_guard lock(impl_->mutex);
    // Taking the code also clears it, so that a later loop is not stopped by an old quit. Without
    // a quit the loop ends on an empty queue and returns 0.
    return std::exchange(impl_->quitCode, std::nullopt).value_or(0);
}

void Session::advanceClock(std::uint32_t ms) {
    std::uint32_t now = 0;
    {
        std::lock_guard lock(impl_->mutex);
        impl_->clock += ms;
        now = impl_->clock;
    }
    for (const int id : impl_->window->takeDueTimers(now)) {
        std::lock_guard lock(impl_->mutex);
        const bool waiting =
            std::any_of(impl_->queue.begin(), impl_->queue.end(),
                        [id](const Message& m) { return m.kind == Msg::Timer && m.code == id; });
        // A timer has at most one message waiting here: if id 7 is still queued when it falls due
        // again, no second one is added.
        if (!waiting) {
            Message timer;
            timer.kind = Msg::Timer;
            timer.code = id;
            impl_->queue.push_back(timer);
        }
    }
}

void Session::advanceClockEachPoll(std::uint32_t ms) {
    std::lock_guard lock(impl_->mutex);
    impl_->clockStepPerPoll = ms;
}

void Session::sleepMs(std::uint32_t ms) {
    advanceClock(ms);
}

std::uint32_t Session::tickCountMs() {
    std::lock_guard lock(impl_->mutex);
    return impl_->clock;
}

TimeOfDay Session::localTimeOfDay() {
    constexpr std::uint32_t kNoonSeconds = 12 * 3600;
    constexpr std::uint32_t kDaySeconds = 24 * 3600;
    // The virtual day starts at noon: at 3,725,000 ms, 43,200 + 3,725 = 46,925 seconds gives
    // 13:02:05. The remainder wraps the time at midnight.
    const std::uint32_t seconds = (kNoonSeconds + tickCountMs() / 1000) % kDaySeconds;
    return {static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
            static_cast<int>(seconds % 60)};
}

}  // namespace platform::headless
