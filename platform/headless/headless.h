// The scripted back end used by the tests.
//
// A Session installs itself as the back end for its lifetime. Its program
// folder is a fresh temporary folder (removed at the end), its clock is
// virtual (it advances only when told, or by the time a poll would wait), and
// every question the program asks is answered from the script, in order.
// An OK-only box is acknowledged without a script entry. A question with no
// script entry left, or whose entry is of another kind, or a box answer the
// box does not offer, throws UnansweredQuestion naming the question and
// listing the transcript. Answers left over when the session ends are
// reported on stderr; tests check pendingAnswers().
//
// Questions may come from any thread: the script and the transcript are
// shared under a lock and a worker's question is answered on its own thread.
// File dialogs resolve relative script paths against the dialog's initial
// folder, and a save dialog adds the default extension to a name without one.
//
// Everything shown is recorded in the transcript: boxes (text, caption,
// buttons, icon, answer), prompts, beeps, text windows, file dialogs, dialogs
// (their template with the record before and after, recorded when they
// close; platform::controlGroups tells which box holds which control), programs started,
// files opened, clipboard, printing and sounds.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"
#include "platform/headless/headless_window.h"

namespace platform::headless {

struct UnansweredQuestion : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Event {
    enum class Kind {
        Box,
        Prompt,
        Beep,
        TextWindow,
        OpenDialog,
        SaveDialog,
        Dialog,
        StartProgram,
        RunProgram,
        OpenTextFile,
        OpenUrl,
        ClipboardText,
        ClipboardPicture,
        ClipboardBitmap,
        PrintDialog,
        PrinterSetup,
        Print,
        Sound,
    };
    Kind kind = Kind::Box;
    std::string text;     // box text, prompt line, initial entry, file or program path...
    std::string caption;  // box, prompt, dialog or file-dialog title
    std::string detail;   // the answer or entry given, the chosen paths, arguments
    std::string initial;  // prompts and text windows: the entry shown at first; print
                          // dialogs: the file offered for a PDF
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    bool defaultIsSecond = false;             // boxes
    Owner owner = Owner::MainWindow;          // boxes and prompts
    int maxChars = 0;                         // prompts and text windows: the entry's limit
    int answer = 0;                           // Answer of boxes, prompts and dialogs
    Transfer before, after;                   // dialogs
    std::shared_ptr<const Metafile> picture;  // clipboard picture, printed page
    Bitmap bitmap;                            // clipboard bitmap
    std::vector<std::string> argv;            // programs started
    std::string workDir;                      // programs started
    bool waitToEnd = false;                   // programs run, sounds played to their end
    std::vector<std::string> filters;         // file dialogs: descriptions of the filter list
    DialogTemplate dialog;                    // dialogs: the template shown
};

// Whether the event asked the user something: a box with more than OK, a
// prompt, a dialog, a file, print or page set-up dialog, a text window.
bool IsQuestion(const Event& e);

class Session : public Backend {
  public:
    Session();
    ~Session() override;
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // --- the script, consumed in order -------------------------------------
    // Answers the next box that asks a question (OK/Cancel or Yes/No). When
    // textContains is given the box text must contain it, else the question is
    // unanswered.
    Session& answer(Answer button, std::string_view textContains = {});
    // Answers the next prompt with OK and this entry.
    Session& enter(std::string entry);
    // Answers the next prompt with OK and the entry it shows (its default).
    Session& enterShown();
    // Answers the next question, whatever its kind, as a user who takes what
    // is offered: a prompt with its shown entry, a box with its default
    // button, a template dialog with OK and the values shown, a text window
    // kept; a file, print or page set-up dialog is cancelled.
    Session& answerAsOffered();
    // Answers the next question, whatever its kind, as a user who declines
    // it: a Yes/No box with No, a box offering Cancel with Cancel, a prompt,
    // template, file, print or page set-up dialog cancelled, a text window
    // kept (it has no Cancel).
    Session& answerDeclining();
    // Cancels the next prompt, file dialog, template dialog, print dialog or
    // page set-up dialog.
    Session& cancel();
    // Answers the next print dialog (OK prints) or page set-up dialog (OK
    // keeps the settings); cancel() cancels either.
    Session& printDialog(Answer button = IdOk);
    // Answers the next print dialog with OK and its "print to file" set to
    // this path: the page goes into that file (see printPage below).
    Session& printToFile(std::string path);
    // Answers the next file dialog with these paths.
    Session& choose(std::vector<std::string> paths);
    // Answers the next template dialog: edit changes the record, then the
    // button is pressed (IdOk runs the dialog's canClose).
    Session& dialog(std::function<void(Transfer&)> edit, Answer button = IdOk);
    // Answers the next text window with this text.
    Session& text(std::string reply);
    // Closes the next text window without editing it: it returns the text it
    // was opened with (cut to its limit).
    Session& keepText();
    // Plays the programs the session is asked to run and wait for: the player
    // gets the argument vector and the working folder, may write files there,
    // and returns the exit status (-1: the program could not be started).
    // Without a player a run only is recorded and "exits" with 0.
    using ProgramPlayer =
        std::function<int(const std::vector<std::string>& argv, const std::string& workDir)>;
    void playPrograms(ProgramPlayer player);
    // From now on the clipboard will not open (or opens again): clipboard
    // writes return false and are not recorded.
    void refuseClipboard(bool refuse);
    // Number of script entries not yet used.
    std::size_t pendingAnswers() const;
    // Forgets the script entries not yet used: after a run that ended at a
    // question the script did not foresee, the answers meant for what would
    // have followed it.
    void dropPendingAnswers();

    // --- the transcript ---------------------------------------------------
    std::vector<Event> transcript() const;
    std::vector<Event> events(Event::Kind kind) const;
    // True when a box whose text contains the fragment was shown.
    bool shownBox(std::string_view textContains) const;
    // The transcript as readable lines, for failure messages.
    std::string transcriptText() const;
    void clearTranscript();

    // --- the queue and the window -------------------------------------------
    HeadlessWindow& window();
    // Appends a message to the window thread's queue.
    void post(const Message& message);
    // Appends the message once the queue has been polled n more times
    // (takeMessage calls), so that a computation is stopped part-way.
    void postAfterPolls(int polls, const Message& message);
    // Appends the message at the first poll at which ready() is true, so that
    // a computation is stopped at a point of its own (the fifth evaluation of
    // a fit) however many polls the worker threads' waits made before it.
    // ready() is called on the polling thread and must not call the session.
    void postWhen(std::function<bool()> ready, const Message& message);
    // Dispatches every queued message to the handler, as the message loop
    // would, and serves the requests workers handed to the window thread. Stops
    // early when the program asks to quit.
    void dispatchPending(WindowHandler& handler);
    // Number of takeMessage calls so far.
    int pollCount() const;
    // Messages waiting in the queue (not those still scheduled by postAfterPolls).
    std::size_t queuedMessages() const;
    // The exit code given to postQuit, until a message loop returns it.
    std::optional<int> quitCode() const;

    // --- the clock and folders ------------------------------------------------
    // The virtual clock starts at 0 and does not move by itself. Advancing it
    // queues a Timer message for every window timer whose period has passed,
    // unless one for that timer still waits in the queue.
    void advanceClock(std::uint32_t ms);
    // From now on every poll of the queue (takeMessage) first moves the clock
    // on by ms, as time passes between the polls of a long computation on a
    // slower or busier machine; 0 (the default) stops it. Timers are not
    // queued by these steps.
    void advanceClockEachPoll(std::uint32_t ms);
    // programFolder: a fresh folder removed with the session; tempFolder,
    // userConfigFolder ("config-home") and userCacheFolder ("cache-home"):
    // folders inside it, the last two made by whoever writes there first.
    std::string programFolder() override;
    std::string tempFolder() override;
    std::string userConfigFolder() override;
    std::string userCacheFolder() override;

    // --- Backend ---------------------------------------------------------------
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
    // Dispatches until postQuit or until the queue is empty (it never blocks);
    // returns the quit code, or 0 when the queue ran empty.
    int runMessageLoop(WindowHandler& handler) override;
    void postQuit(int exitCode) override;
    // Counts a poll and serves the workers' requests. A wait that finds nothing
    // advances the clock by the wait; a negative wait takes the next scheduled
    // message, and throws UnansweredQuestion when none is queued or scheduled
    // (the program would wait for ever).
    std::optional<Message> takeMessage(Take take, int waitMs) override;
    bool clipboardText(std::string_view text) override;
    bool clipboardPicture(const Metafile& picture) override;
    bool clipboardBitmap(const Bitmap& bitmap) override;
    // The print dialog is a question of the script. A printed page, to the
    // printer or to a PDF file, is recorded with its picture on a page of
    // kPageSize (A4 landscape at 96 dots per inch); the PDF's path is the
    // event's text. A page for a file writes a line naming the job into it
    // through replaceFileWhole: a file that cannot be written gives Failed
    // with the file and the system's reason, and records no page.
    static constexpr Size kPageSize{1123, 794};
    PrintOutcome printPage(std::string_view jobName, const PageDrawer& draw,
                           std::string_view suggestedFile) override;
    bool printerSetup() override;
    PrintOutcome printPageToPdf(std::string_view path, std::string_view jobName,
                                const PageDrawer& draw) override;
    // Programs, viewers and sounds are recorded, nothing is run; a program run
    // and waited for is played by the player (see playPrograms), else "exits"
    // with 0.
    bool startProgram(const std::vector<std::string>& argv, std::string_view workDir) override;
    int runProgramAndWait(const std::vector<std::string>& argv, std::string_view workDir) override;
    bool openTextFile(std::string_view path) override;
    bool openUrl(std::string_view url) override;
    void playWave(std::string_view path, bool waitToEnd) override;
    std::uint32_t tickCountMs() override;
    // 12:00:00 plus the virtual clock.
    TimeOfDay localTimeOfDay() override;
    // Advances the virtual clock by the pause; nothing sleeps.
    void sleepMs(std::uint32_t ms) override;

    // The session's state, known to its own source files only.
    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::headless
