// The state of a headless session, shared by its source files.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/headless/headless.h"

namespace platform::headless {

struct ScriptEntry {
    enum class Kind {
        Answer,
        Enter,
        EnterShown,
        Cancel,
        Choose,
        Dialog,
        Text,
        KeepText,
        Print,
        Default,
        Decline
    };
    Kind kind = Kind::Answer;
    Answer button = IdOk;
    std::string text;  // the box text fragment, the entry, the reply
    std::vector<std::string> paths;
    std::function<void(Transfer&)> edit;
};

struct ScheduledMessage {
    int availableAfterPoll = 0;
    Message message;
};

struct ConditionalMessage {
    std::function<bool()> ready;
    Message message;
};

struct Session::Impl {
    mutable std::mutex mutex;
    std::deque<ScriptEntry> script;
    std::vector<Event> transcript;
    std::deque<Message> queue;
    std::vector<ScheduledMessage> scheduled;      // in the order they were posted
    std::vector<ConditionalMessage> conditional;  // in the order they were posted
    int polls = 0;
    std::uint32_t clock = 0;
    // Added to the clock at every poll (advanceClockEachPoll).
    std::uint32_t clockStepPerPoll = 0;
    std::optional<int> quitCode;
    std::string folder;
    std::string temp;
    std::unique_ptr<HeadlessWindow> window;
    Backend* previous = nullptr;
    Session::ProgramPlayer player;
    bool clipboardRefused = false;
    bool printerMade = false;  // the first print dialog made the printer
};

// Takes the next script entry for the question, which must be one of the
// accepted kinds; throws UnansweredQuestion otherwise.
ScriptEntry takeEntry(Session::Impl& impl, const Event& question,
                      std::initializer_list<ScriptEntry::Kind> accepted);
// Appends an event to the transcript.
void record(Session::Impl& impl, Event e);

// Describes a script entry for failure messages.
std::string describe(const ScriptEntry& entry);
std::string describe(const Event& event);
// The events as indented lines, one per event.
std::string transcriptLines(const std::vector<Event>& events);

}  // namespace platform::headless
