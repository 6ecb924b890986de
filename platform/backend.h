// A back end supplies the platform services that differ between the real
// window system and the scripted stand-in the tests use. The free functions of
// platform/ui.h, window.h and system.h forward to the installed back end.
//
// The defaults of the virtual functions are the plain operating-system
// services (processes, folders, clock, sound through a command-line player);
// a back end overrides what it must.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/canvas.h"
#include "platform/system.h"
#include "platform/time_of_day.h"
#include "platform/ui.h"
#include "platform/window.h"

namespace platform {

class Backend {
  public:
    virtual ~Backend() = default;

    virtual Answer messageBox(std::string_view text, std::string_view caption, BoxStyle style) = 0;
    virtual void beep(Icon icon) = 0;
    virtual std::optional<std::string> promptLine(std::string_view caption, std::string_view prompt,
                                                  std::string_view initial, int maxChars,
                                                  Owner owner) = 0;
    virtual std::string editText(std::string_view caption, std::string_view initial,
                                 std::size_t maxChars) = 0;
    virtual FileDialogResult openFileDialog(const FileDialogSpec& spec) = 0;
    virtual FileDialogResult saveFileDialog(const FileDialogSpec& spec) = 0;
    virtual Answer runDialog(const DialogTemplate& dialog, Transfer& record,
                             const std::function<bool(const Transfer&)>& canClose) = 0;

    virtual Window& mainWindow() = 0;
    virtual int runMessageLoop(WindowHandler& handler) = 0;
    virtual void postQuit(int exitCode) = 0;
    // Called on the window thread only; see platform::takeMessage.
    virtual std::optional<Message> takeMessage(Take take, int waitMs) = 0;
    // A worker queued a request for the window thread (platform/threads.h).
    virtual void wakeWindowThread() {}

    virtual bool clipboardText(std::string_view text) = 0;
    virtual bool clipboardPicture(const Metafile& picture) = 0;
    virtual bool clipboardBitmap(const Bitmap& bitmap) = 0;
    virtual PrintOutcome printPage(std::string_view jobName, const PageDrawer& draw,
                                   std::string_view suggestedFile) = 0;
    virtual bool printerSetup() = 0;
    virtual PrintOutcome printPageToPdf(std::string_view path, std::string_view jobName,
                                        const PageDrawer& draw) = 0;

    virtual bool startProgram(const std::vector<std::string>& argv, std::string_view workDir);
    virtual int runProgramAndWait(const std::vector<std::string>& argv, std::string_view workDir);
    virtual bool openTextFile(std::string_view path);
    virtual bool openUrl(std::string_view url);

    virtual std::string programFolder();
    virtual std::string tempFolder();
    virtual std::string userConfigFolder();
    virtual std::string userCacheFolder();
    virtual void playWave(std::string_view path, bool waitToEnd);
    virtual std::uint32_t tickCountMs();
    virtual TimeOfDay localTimeOfDay();
    virtual void sleepMs(std::uint32_t ms);
};

// Installs the back end (not owned) and makes the calling thread the window
// thread. Installing nullptr removes it; any platform call then fails loudly.
void installBackend(Backend* backend);
// The installed back end; throws std::logic_error when there is none.
Backend& backend();
// The installed back end, or nullptr.
Backend* installedBackend();

}  // namespace platform
