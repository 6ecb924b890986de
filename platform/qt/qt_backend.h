// The Qt 6 back end: the real main window, boxes, prompts, file dialogs and
// clipboard, and the message loop that dispatches the window thread's queue.
//
// Messages are dispatched one at a time from the Qt event loop. While a
// handler runs (a command on the window thread) or a modal box is open,
// nothing else is dispatched: messages wait in the queue, where a long
// computation may take them with takeMessage, which also lets Qt repaint.
#pragma once

#include <QObject>
#include <atomic>
#include <chrono>
#include <memory>

#include "platform/backend.h"
#include "platform/qt/main_frame.h"

class QPrinter;

namespace platform::qt {

class QtBackend : public Backend {
  public:
    // Needs the QApplication to exist. The main window is created hidden; the
    // message loop shows it.
    QtBackend();
    ~QtBackend() override;
    QtBackend(const QtBackend&) = delete;
    QtBackend& operator=(const QtBackend&) = delete;

    QtWindow& window() { return *window_; }
    // The command the user's closing of the main window posts; 0 ends the
    // message loop at once.
    void setCloseCommand(int id) { closeCommand_ = id; }

    Answer messageBox(std::string_view text, std::string_view caption, BoxStyle style) override;
    void beep(Icon icon) override;
    std::optional<std::string> promptLine(std::string_view caption, std::string_view prompt,
                                          std::string_view initial, int maxChars,
                                          Owner owner) override;
    std::string editText(std::string_view caption, std::string_view initial,
                         std::size_t maxChars) override;
    FileDialogResult openFileDialog(const FileDialogSpec& spec) override;
    FileDialogResult saveFileDialog(const FileDialogSpec& spec) override;
    Answer runDialog(const DialogTemplate& dialog, Transfer& record,
                     const std::function<bool(const Transfer&)>& canClose) override;

    Window& mainWindow() override;
    int runMessageLoop(WindowHandler& handler) override;
    void postQuit(int exitCode) override;
    std::optional<Message> takeMessage(Take take, int waitMs) override;
    void wakeWindowThread() override;

    bool clipboardText(std::string_view text) override;
    bool clipboardPicture(const Metafile& picture) override;
    bool clipboardBitmap(const Bitmap& bitmap) override;
    PrintOutcome printPage(std::string_view jobName, const PageDrawer& draw,
                           std::string_view suggestedFile) override;
    bool printerSetup() override;
    PrintOutcome printPageToPdf(std::string_view path, std::string_view jobName,
                                const PageDrawer& draw) override;

  private:
    // Runs modal user interface on the window thread, with dispatching held
    // back while it is open.
    template <class Work>
    auto modal(Work&& work);
    void scheduleDispatch();
    void dispatchOne();
    // Lets Qt process its events, at most once in a short interval unless
    // always is set.
    void pumpEvents(bool always);
    bool busy() const { return busy_ > 0; }

    QObject relay_;  // receives the queued calls of the event loop
    std::unique_ptr<QtWindow> window_;
    std::unique_ptr<QPrinter> printer_;  // made by the first print dialog
    WindowHandler* handler_ = nullptr;
    int busy_ = 0;
    int closeCommand_ = 0;
    std::atomic<bool> dispatchScheduled_ = false;
    std::atomic<bool> quitRequested_ = false;
    std::atomic<int> quitCode_ = 0;
    std::chrono::steady_clock::time_point lastPump_;
};

}  // namespace platform::qt
