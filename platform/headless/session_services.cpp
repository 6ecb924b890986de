// The headless session's recorded services: clipboard, programs,
// viewers, sounds and folders. Nothing is run or played.
#include <atomic>

#include "platform/headless/program_start_refusal.h"
#include "platform/headless/session_impl.h"

namespace platform::headless {

// Takes the mutex itself, so a caller must not already hold it; code that does hold it appends to
// the transcript directly.
void record(Session::Impl& impl, Event e) {
    std::lock_guard lock(impl.mutex);
    impl.transcript.push_back(std::move(e));
}

namespace {

// The arguments must not be empty, because front() is read unchecked; both callers test this
// first. For {"a", "b", "c"} the text is "a" and the detail "b c", while argv keeps the exact
// division into arguments.
Event programEvent(Event::Kind kind, const std::vector<std::string>& argv,
                   std::string_view workDir) {
    Event e;
    e.kind = kind;
    e.text = argv.front();
    for (std::size_t i = 1; i < argv.size(); ++i) {
        e.detail += (i > 1 ? " " : "") + argv[i];
    }
    e.argv = argv;
    e.workDir = workDir;
    e.waitToEnd = kind == Event::Kind::RunProgram;
    return e;
}

// One flag for the whole process, not per session, and atomic because no session's mutex guards
// it.
std::atomic<bool> programStartsRefused{false};

bool clipboardRefused(Session::Impl& impl) {
    std::lock_guard lock(impl.mutex);
    return impl.clipboardRefused;
}

}  // namespace

void Session::refuseClipboard(bool refuse) {
    std::lock_guard lock(impl_->mutex);
    impl_->clipboardRefused = refuse;
}

bool Session::clipboardText(std::string_view text) {
    // A refused copy returns false and leaves no event in the transcript; the other clipboard
    // methods do the same.
    if (clipboardRefused(*impl_)) {
        return false;
    }
    Event e;
    e.kind = Event::Kind::ClipboardText;
    e.text = text;
    record(*impl_, std::move(e));
    return true;
}

bool Session::clipboardPicture(const Metafile& picture) {
    if (clipboardRefused(*impl_)) {
        return false;
    }
    Event e;
    e.kind = Event::Kind::ClipboardPicture;
    // The event gets its own copy, so the transcript does not depend on how long the caller's
    // picture lives.
    e.picture = std::make_shared<const Metafile>(picture);
    record(*impl_, std::move(e));
    return true;
}

bool Session::clipboardBitmap(const Bitmap& bitmap) {
    if (clipboardRefused(*impl_)) {
        return false;
    }
    Event e;
    e.kind = Event::Kind::ClipboardBitmap;
    e.bitmap = bitmap;
    record(*impl_, std::move(e));
    return true;
}

ProgramStartsRefused::ProgramStartsRefused() {
    programStartsRefused = true;
}

ProgramStartsRefused::~ProgramStartsRefused() {
    programStartsRefused = false;
}

bool Session::startProgram(const std::vector<std::string>& argv, std::string_view workDir) {
    // A refused start is not recorded, so a StartProgram event means that the caller was told
    // true.
    if (argv.empty() || programStartsRefused) {
        return false;
    }
    record(*impl_, programEvent(Event::Kind::StartProgram, argv, workDir));
    return true;
}

int Session::runProgramAndWait(const std::vector<std::string>& argv, std::string_view workDir) {
    if (argv.empty()) {
        return -1;
    }
    // Recorded before the player runs, so that events the player causes come after it in the
    // transcript.
    record(*impl_, programEvent(Event::Kind::RunProgram, argv, workDir));
    ProgramPlayer player;
    {
        std::lock_guard lock(impl_->mutex);
        // Copied under the lock but called after its release, so the player may use the session,
        // and replacing the stored player does not affect this call.
        player = impl_->player;
    }
    // The player's result stands for the exit code; without a player every program ends with 0.
    return player ? player(argv, std::string(workDir)) : 0;
}

bool Session::openTextFile(std::string_view path) {
    Event e;
    e.kind = Event::Kind::OpenTextFile;
    e.text = path;
    record(*impl_, std::move(e));
    return true;
}

bool Session::openUrl(std::string_view url) {
    Event e;
    e.kind = Event::Kind::OpenUrl;
    e.text = url;
    record(*impl_, std::move(e));
    return true;
}

void Session::playWave(std::string_view path, bool waitToEnd) {
    Event e;
    e.kind = Event::Kind::Sound;
    e.text = path;
    // The wish to wait is only noted in the event; the call returns at once either way.
    e.waitToEnd = waitToEnd;
    record(*impl_, std::move(e));
}

std::string Session::programFolder() {
    return impl_->folder;
}

std::string Session::tempFolder() {
    return impl_->temp;
}

std::string Session::userConfigFolder() {
    // Lies beneath the session's own folder; only the path is built here, and no folder is
    // created.
    return impl_->folder + "/config-home";
}

std::string Session::userCacheFolder() {
    return impl_->folder + "/cache-home";
}

}  // namespace platform::headless
