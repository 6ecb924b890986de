// The free functions of the platform interface, forwarded to the installed
// back end.
#include "platform/backend.h"
#include "platform/system.h"
#include "platform/threads.h"

namespace platform {

// Passes calls made through the platform's free functions on to the back end that backend() gives,
// so program code need not hold a back end itself. The back end is looked up anew in each
// forwarding call, so one installed later serves the calls that follow. Arguments, results and
// exceptions go through unchanged. Two functions do more than forward: takeMessage first checks
// which thread is calling, and isKeyboardMessage decides by itself without a back end.
Answer messageBox(std::string_view text, std::string_view caption, BoxStyle style) {
    return backend().messageBox(text, caption, style);
}

void beep(Icon icon) {
    backend().beep(icon);
}

std::optional<std::string> promptLine(std::string_view caption, std::string_view prompt,
                                      std::string_view initial, int maxChars, Owner owner) {
    return backend().promptLine(caption, prompt, initial, maxChars, owner);
}

std::string editText(std::string_view caption, std::string_view initial, std::size_t maxChars) {
    return backend().editText(caption, initial, maxChars);
}

FileDialogResult openFileDialog(const FileDialogSpec& spec) {
    return backend().openFileDialog(spec);
}

FileDialogResult saveFileDialog(const FileDialogSpec& spec) {
    return backend().saveFileDialog(spec);
}

// The record is passed as a mutable reference and is the way the entered values come back, so the
// caller's object must outlive the call.
Answer runDialog(const DialogTemplate& dialog, Transfer& record,
                 const std::function<bool(const Transfer&)>& canClose) {
    return backend().runDialog(dialog, record, canClose);
}

Window& mainWindow() {
    return backend().mainWindow();
}

int runMessageLoop(WindowHandler& handler) {
    return backend().runMessageLoop(handler);
}

void postQuit(int exitCode) {
    backend().postQuit(exitCode);
}

// Only the window thread reaches the back end's queue. A worker gets an empty result at once,
// without waiting waitMs, so for a worker an empty result says nothing about whether messages are
// queued.
std::optional<Message> takeMessage(Take take, int waitMs) {
    Backend& b = backend();
    if (!onWindowThread()) {
        return std::nullopt;  // worker threads have no queue
    }
    return b.takeMessage(take, waitMs);
}

// Looks at the kind alone, so it can be called on any thread and before a back end is installed.
bool isKeyboardMessage(Msg kind) {
    return kind == Msg::KeyDown || kind == Msg::KeyUp || kind == Msg::Char;
}

bool clipboardText(std::string_view text) {
    return backend().clipboardText(text);
}

bool clipboardPicture(const Metafile& picture) {
    return backend().clipboardPicture(picture);
}

bool clipboardBitmap(const Bitmap& bitmap) {
    return backend().clipboardBitmap(bitmap);
}

PrintOutcome printPage(std::string_view jobName, const PageDrawer& draw,
                       std::string_view suggestedFile) {
    return backend().printPage(jobName, draw, suggestedFile);
}

bool printerSetup() {
    return backend().printerSetup();
}

PrintOutcome printPageToPdf(std::string_view path, std::string_view jobName,
                            const PageDrawer& draw) {
    return backend().printPageToPdf(path, jobName, draw);
}

bool startProgram(const std::vector<std::string>& argv, std::string_view workDir) {
    return backend().startProgram(argv, workDir);
}

int runProgramAndWait(const std::vector<std::string>& argv, std::string_view workDir) {
    return backend().runProgramAndWait(argv, workDir);
}

bool openTextFile(std::string_view path) {
    return backend().openTextFile(path);
}

bool openUrl(std::string_view url) {
    return backend().openUrl(url);
}

std::string programFolder() {
    return backend().programFolder();
}

std::string tempFolder() {
    return backend().tempFolder();
}

std::string userConfigFolder() {
    return backend().userConfigFolder();
}

std::string userCacheFolder() {
    return backend().userCacheFolder();
}

void playWave(std::string_view path, bool waitToEnd) {
    backend().playWave(path, waitToEnd);
}

// The 32-bit count wraps to 0 after 2^32 ms, about 49.7 days. Measure spans by unsigned
// subtraction, which stays right across one wrap, rather than by comparing two counts.
std::uint32_t tickCountMs() {
    return backend().tickCountMs();
}

TimeOfDay localTimeOfDay() {
    return backend().localTimeOfDay();
}

void sleepMs(std::uint32_t ms) {
    backend().sleepMs(ms);
}

}  // namespace platform
