// The headless session: installation, the script and the questions it
// answers, and the transcript of everything shown.
#include <stdlib.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "platform/headless/session_impl.h"

namespace platform::headless {

namespace fs = std::filesystem;

namespace {

using Kind = ScriptEntry::Kind;

// Answers the program's questions from a queue of scripted entries and records what was shown. The
// script methods append entries; a question method describes its question in an Event, gets the
// matching entry through takeEntry, adds the answer to the event and puts it in the transcript. A
// question that cannot be answered throws before it is recorded. One mutex guards the script and
// the transcript, and the helpers that read them expect the caller to hold it. The constructor
// puts the session in place as the back end, and the destructor brings back the previous one.
std::string answerName(int answer) {
    switch (answer) {
        case IdOk:
            return "OK";
        case IdCancel:
            return "Cancel";
        case IdYes:
            return "Yes";
        case IdNo:
            return "No";
        default:
            return "unanswered";
    }
}

std::string buttonsName(Buttons buttons) {
    switch (buttons) {
        case Buttons::Ok:
            return "OK";
        case Buttons::OkCancel:
            return "OK/Cancel";
        case Buttons::YesNo:
            return "Yes/No";
        case Buttons::YesNoCancel:
            return "Yes/No/Cancel";
    }
    return "?";
}

std::string iconName(Icon icon) {
    switch (icon) {
        case Icon::None:
            return "no icon";
        case Icon::Information:
            return "information";
        case Icon::Exclamation:
            return "exclamation";
        case Icon::Stop:
            return "stop";
    }
    return "?";
}

std::string inQuotes(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

// Puts the separator between items only: "a" and "b" with "; " give "a; b", and an empty list
// gives an empty string.
std::string joined(const std::vector<std::string>& items, std::string_view separator) {
    std::string out;
    for (const std::string& item : items) {
        if (!out.empty()) {
            out += separator;
        }
        out += item;
    }
    return out;
}

// Whether a box with these buttons could return this answer; IdYes, for example, fits Yes/No but
// not OK/Cancel.
bool fits(Answer button, Buttons buttons) {
    switch (buttons) {
        case Buttons::Ok:
            return button == IdOk;
        case Buttons::OkCancel:
            return button == IdOk || button == IdCancel;
        case Buttons::YesNo:
            return button == IdYes || button == IdNo;
        case Buttons::YesNoCancel:
            return button == IdYes || button == IdNo || button == IdCancel;
    }
    return false;
}

// A limit of 0 gives an empty string here. promptLine, where 0 or less means no limit, therefore
// does not call this in that case.
std::string cut(std::string text, std::size_t maxChars) {
    if (text.size() > maxChars) {
        text.resize(maxChars);
    }
    return text;
}

// Fails the question: the test did not script an answer that fits it.
[[noreturn]] void unanswered(const Session::Impl& impl, const Event& question,
                             const std::string& reason) {
    // The question is named apart because it is not in the transcript yet. The lines come from
    // transcriptLines rather than transcriptText(), which would lock the mutex the caller already
    // holds.
    throw UnansweredQuestion("Unanswered question: " + describe(question) + "\n" + reason +
                             "\nTranscript so far:\n" + transcriptLines(impl.transcript));
}

std::string uniqueFolder(const std::string& parent) {
    std::string pattern = parent + "/velmor-headless-XXXXXX";
    // mkdtemp creates the folder and writes its real name over the six X's in place, so pattern
    // holds the finished path afterwards.
    if (!mkdtemp(pattern.data())) {
        throw std::runtime_error("headless session: cannot create a folder in " + parent);
    }
    return pattern;
}

// What a user who takes whatever is offered answers: a prompt's shown entry,
// a box's default button, a dialog's OK with the values shown, a text
// window kept; file and print dialogs are cancelled, since no file is named.
ScriptEntry defaultAnswer(const Event& question) {
    using K = Event::Kind;
    switch (question.kind) {
        case K::Prompt:
            return {Kind::EnterShown, IdOk, {}, {}, {}};
        case K::Box: {
            const bool yes =
                question.buttons == Buttons::YesNo || question.buttons == Buttons::YesNoCancel;
            const Answer first = yes ? IdYes : IdOk;
            const Answer second = yes ? IdNo : IdCancel;
            // The second button is No in both Yes/No forms. A Yes/No/Cancel box with
            // defaultIsSecond is thus answered No, not Cancel.
            return {Kind::Answer, question.defaultIsSecond ? second : first, {}, {}, {}};
        }
        case K::Dialog:
            // The empty edit function leaves the values as shown; runDialog skips it and goes
            // straight to the OK.
            return {Kind::Dialog, IdOk, {}, {}, {}};
        case K::TextWindow:
            return {Kind::KeepText, IdOk, {}, {}, {}};
        default:
            return {Kind::Cancel, IdCancel, {}, {}, {}};
    }
}

// What a user who declines answers: No to a Yes/No box, Cancel wherever it
// is offered; a text window, which has no Cancel, is kept.
ScriptEntry declinedAnswer(const Event& question) {
    using K = Event::Kind;
    switch (question.kind) {
        case K::Box:
            // A plain Yes/No box has no Cancel, so No is the way to decline it; a Yes/No/Cancel
            // box falls through to Cancel below.
            if (question.buttons == Buttons::YesNo) {
                return {Kind::Answer, IdNo, {}, {}, {}};
            }
            return {Kind::Answer, question.buttons == Buttons::Ok ? IdOk : IdCancel, {}, {}, {}};
        case K::Dialog:
            // Keeps the Dialog kind but presses Cancel, so runDialog closes without asking
            // canClose and leaves the record alone.
            return {Kind::Dialog, IdCancel, {}, {}, {}};
        case K::TextWindow:
            return {Kind::KeepText, IdOk, {}, {}, {}};
        default:
            return {Kind::Cancel, IdCancel, {}, {}, {}};
    }
}

}  // namespace

// Takes the front entry if its kind is among those accepted, and throws otherwise. The caller must
// hold the mutex. An entry of the wrong kind stays in the script, so pendingAnswers() still counts
// it after the failure.
ScriptEntry takeEntry(Session::Impl& impl, const Event& question,
                      std::initializer_list<ScriptEntry::Kind> accepted) {
    if (impl.script.empty()) {
        unanswered(impl, question, "The script has no answer left.");
    }
    // The two answers that suit any question come first, since they are in no caller's accepted
    // list. What they turn into is not checked against that list either, so defaultAnswer and
    // declinedAnswer must give kinds that the asking method handles.
    if (impl.script.front().kind == Kind::Default) {
        impl.script.pop_front();
        return defaultAnswer(question);
    }
    if (impl.script.front().kind == Kind::Decline) {
        impl.script.pop_front();
        return declinedAnswer(question);
    }
    const ScriptEntry& next = impl.script.front();
    if (std::find(accepted.begin(), accepted.end(), next.kind) == accepted.end()) {
        unanswered(impl, question, "The next script entry is " + describe(next) + ".");
    }
    // Moved out before pop_front, which destroys the entry that next refers to.
    ScriptEntry entry = std::move(impl.script.front());
    impl.script.pop_front();
    return entry;
}

// Writes an entry as the script call that made it, so a failure message can be matched with the
// lines of the test.
std::string describe(const ScriptEntry& entry) {
    switch (entry.kind) {
        case Kind::Answer:
            return "answer(" + answerName(entry.button) +
                   (entry.text.empty() ? "" : ", " + inQuotes(entry.text)) + ")";
        case Kind::Enter:
            return "enter(" + inQuotes(entry.text) + ")";
        case Kind::EnterShown:
            return "enterShown()";
        case Kind::Cancel:
            return "cancel()";
        case Kind::Choose:
            return "choose(" + joined(entry.paths, "; ") + ")";
        case Kind::Dialog:
            return "dialog(" + answerName(entry.button) + ")";
        case Kind::Text:
            return "text(" + inQuotes(entry.text) + ")";
        case Kind::KeepText:
            return "keepText()";
        case Kind::Default:
            return "answerAsOffered()";
        case Kind::Decline:
            return "answerDeclining()";
        case Kind::Print:
            // Both print calls make the same kind of entry; a path in it marks the one that prints
            // to a file.
            return entry.paths.empty() ? "printDialog(" + answerName(entry.button) + ")"
                                       : "printToFile(" + inQuotes(entry.paths.front()) + ")";
    }
    return "?";
}

// An answer of 0 means that none was given yet. That is how a question looks when unanswered()
// describes it, and it is then shown as "unanswered" rather than with an empty entry.
std::string describe(const Event& e) {
    using K = Event::Kind;
    // A cancelled question has no entry to show, so its detail is passed over.
    const std::string result = e.answer == IdCancel ? "Cancel" : inQuotes(e.detail);
    switch (e.kind) {
        case K::Box:
            return "box " + inQuotes(e.caption) + " (" + buttonsName(e.buttons) + ", " +
                   iconName(e.icon) + "): " + inQuotes(e.text) + " -> " + answerName(e.answer);
        case K::Prompt:
            return "prompt " + inQuotes(e.caption) + ": " + inQuotes(e.text) + " initial " +
                   inQuotes(e.initial) + " -> " + (e.answer ? result : "unanswered");
        case K::Beep:
            return "beep (" + iconName(e.icon) + ")";
        case K::TextWindow:
            return "text window " + inQuotes(e.caption) + " initial " + inQuotes(e.initial) +
                   " -> " + (e.answer ? result : "unanswered");
        case K::OpenDialog:
        case K::SaveDialog:
            return std::string(e.kind == K::OpenDialog ? "open" : "save") + " dialog " +
                   inQuotes(e.caption) + " in " + inQuotes(e.text) + " -> " +
                   (e.answer ? result : "unanswered");
        case K::Dialog:
            return "dialog " + inQuotes(e.caption) + " -> " + answerName(e.answer);
        case K::StartProgram:
        case K::RunProgram:
            return std::string(e.kind == K::StartProgram ? "start" : "run") + " program " +
                   inQuotes(joined(e.argv, " ")) + " in " + inQuotes(e.workDir);
        case K::OpenTextFile:
            return "open text file " + inQuotes(e.text);
        case K::OpenUrl:
            return "open url " + inQuotes(e.text);
        case K::ClipboardText:
            return "clipboard text " + inQuotes(e.text);
        case K::ClipboardPicture:
            return "clipboard picture";
        case K::ClipboardBitmap:
            return "clipboard bitmap " + std::to_string(e.bitmap.width) + "x" +
                   std::to_string(e.bitmap.height);
        case K::PrintDialog:
            return "print dialog " + inQuotes(e.caption) + " -> " + answerName(e.answer) +
                   (e.detail.empty() ? "" : " to " + inQuotes(e.detail));
        case K::PrinterSetup:
            return "page set-up dialog -> " + answerName(e.answer);
        case K::Print:
            return "print " + inQuotes(e.caption) +
                   (e.text.empty() ? "" : " to " + inQuotes(e.text));
        case K::Sound:
            return "sound " + inQuotes(e.text) + (e.waitToEnd ? " to its end" : "");
    }
    return "?";
}

std::string transcriptLines(const std::vector<Event>& events) {
    std::string out;
    for (const Event& e : events) {
        out += "  " + describe(e) + "\n";
    }
    return out.empty() ? "  (nothing shown)\n" : out;
}

bool IsQuestion(const Event& e) {
    switch (e.kind) {
        case Event::Kind::Box:
            // An OK-only box leaves the user no choice and takes nothing from the script.
            return e.buttons != Buttons::Ok;
        case Event::Kind::Prompt:
        case Event::Kind::Dialog:
        case Event::Kind::OpenDialog:
        case Event::Kind::SaveDialog:
        case Event::Kind::TextWindow:
        case Event::Kind::PrintDialog:
        case Event::Kind::PrinterSetup:
            return true;
        default:
            return false;
    }
}

Session::Session() : impl_(std::make_unique<Impl>()) {
    // The qualified call bypasses this class's override and gives the back end's ordinary
    // temporary folder. The session's own folder does not exist yet, and its tempFolder() lies
    // inside it.
    impl_->folder = uniqueFolder(Backend::tempFolder());
    impl_->temp = impl_->folder + "/system-temp";
    fs::create_directory(impl_->temp);
    impl_->window = std::make_unique<HeadlessWindow>(*this);
    // Read before installing, or the session would remember itself as the one to bring back.
    impl_->previous = installedBackend();
    // Installed last: if an earlier step throws, no destructor runs, and the former back end is
    // still in place.
    installBackend(this);
}

Session::~Session() {
    // Steps down only while still installed, so a back end put in place later is not pushed out by
    // the end of this one.
    if (installedBackend() == this) {
        installBackend(impl_->previous);
    }
    if (!impl_->script.empty()) {
        // Reported on stderr rather than thrown, because an exception leaving a destructor ends
        // the program.
        std::fprintf(stderr, "headless session: %zu scripted answer(s) left unused, first: %s\n",
                     impl_->script.size(), describe(impl_->script.front()).c_str());
    }
    std::error_code ignored;
    // Takes an error code so that a file that cannot be deleted does not throw out of the
    // destructor.
    fs::remove_all(impl_->folder, ignored);
}

Session& Session::answer(Answer button, std::string_view textContains) {
    // Checked when the script is written, so a mistake shows at the test's own call and not later
    // at some question.
    if (button != IdOk && button != IdCancel && button != IdYes && button != IdNo) {
        throw std::invalid_argument("headless session: answer() takes OK, Cancel, Yes or No");
    }
    std::lock_guard lock(impl_->mutex);
    impl_->script.push_back({Kind::Answer, button, std::string(textContains), {}, {}});
    return *this;
}

Session& Session::enter(std::string entry) {
    std::lock_guard lock(impl_->mutex);
    impl_->script.push_back({Kind::Enter, IdOk, std::move(entry), {}, {}});
    return *this;
}

Session& Session::enterShown() {
    std::lock_guard lock(impl_->mutex);
    impl_->script.push_back({Kind::EnterShown, IdOk, {}, {}, {}});
    return *this;
}

Session& Session::answerAsOffered() {
    std::lock_guard lock(impl_->mutex);
    // Only the wish is queued. The answer is worked out in takeEntry once the question is known,
    // so the button stored here is not used.
    impl_->script.push_back({Kind::Default, IdOk, {}, {}, {}});
    return *this;
}

Session& Session::answerDeclining() {
    std::lock_guard lock(impl_->mutex);
    impl_->script.push_back({Kind::Decline, IdCancel, {}, {}, {}});
    return *this;
}

Session& Session::cancel() {
    std::lock_guard lock(impl_->mutex);
    impl_->script.push_back({Kind::Cancel, IdCancel, {}, {}, {}});
    return *this;
}

Session& Session::printDialog(Answer button) {
    if (button != IdOk && button != IdCancel) {
        throw std::invalid_argument("headless session: printDialog() takes OK or Cancel");
    }
    std::lock_guard lock(impl_->mutex);
    impl_->script.push_back({Kind::Print, button, {}, {}, {}});
    return *this;
}

Session& Session::printToFile(std::string path) {
    std::lock_guard lock(impl_->mutex);
    // The path goes into the list of paths, where its presence tells this entry from a plain
    // printDialog(IdOk).
    impl_->script.push_back({Kind::Print, IdOk, {}, {std::move(path)}, {}});
    return *this;
}

Session& Session::choose(std::vector<std::string> paths) {
    // An entry without paths would amount to OK with no file named; cancel() is the way to choose
    // nothing.
    if (paths.empty()) {
        throw std::invalid_argument("headless session: choose() needs at least one path");
    }
    std::lock_guard lock(impl_->mutex);
    impl_->script.push_back({Kind::Choose, IdOk, {}, std::move(paths), {}});
    return *this;
}

Session& Session::dialog(std::function<void(Transfer&)> edit, Answer button) {
    if (button != IdOk && button != IdCancel) {
        throw std::invalid_argument("headless session: dialog() presses OK or Cancel");
    }
    std::lock_guard lock(impl_->mutex);
    impl_->script.push_back({Kind::Dialog, button, {}, {}, std::move(edit)});
    return *this;
}

Session& Session::text(std::string reply) {
    std::lock_guard lock(impl_->mutex);
    impl_->script.push_back({Kind::Text, IdOk, std::move(reply), {}, {}});
    return *this;
}

Session& Session::keepText() {
    std::lock_guard lock(impl_->mutex);
    impl_->script.push_back({Kind::KeepText, IdOk, {}, {}, {}});
    return *this;
}

void Session::playPrograms(ProgramPlayer player) {
    std::lock_guard lock(impl_->mutex);
    impl_->player = std::move(player);
}

std::size_t Session::pendingAnswers() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->script.size();
}

void Session::dropPendingAnswers() {
    std::lock_guard lock(impl_->mutex);
    impl_->script.clear();
}

std::vector<Event> Session::transcript() const {
    std::lock_guard lock(impl_->mutex);
    // A copy, so the caller can go through it without the lock while other threads add events.
    return impl_->transcript;
}

std::vector<Event> Session::events(Event::Kind kind) const {
    std::lock_guard lock(impl_->mutex);
    std::vector<Event> found;
    std::copy_if(impl_->transcript.begin(), impl_->transcript.end(), std::back_inserter(found),
                 [kind](const Event& e) { return e.kind == kind; });
    return found;
}

bool Session::shownBox(std::string_view textContains) const {
    std::lock_guard lock(impl_->mutex);
    return std::any_of(impl_->transcript.begin(), impl_->transcript.end(), [&](const Event& e) {
        // An empty fragment is found in any text, so it asks whether a box was shown at all.
        return e.kind == Event::Kind::Box && e.text.find(textContains) != std::string::npos;
    });
}

std::string Session::transcriptText() const {
    std::lock_guard lock(impl_->mutex);
    return transcriptLines(impl_->transcript);
}

void Session::clearTranscript() {
    std::lock_guard lock(impl_->mutex);
    // Script entries not yet used stay queued; only the record of what was shown is emptied.
    impl_->transcript.clear();
}

Answer Session::messageBox(std::string_view text, std::string_view caption, BoxStyle style) {
    std::lock_guard lock(impl_->mutex);
    Event e;
    e.kind = Event::Kind::Box;
    e.text = text;
    e.caption = caption;
    e.buttons = style.buttons;
    e.icon = style.icon;
    e.defaultIsSecond = style.defaultIsSecond;
    e.owner = style.owner;
    // Recorded before the script is looked at, so a notice never uses up an answer meant for a
    // later question.
    if (style.buttons == Buttons::Ok) {
        e.answer = IdOk;
        impl_->transcript.push_back(std::move(e));
        return IdOk;
    }
    // These tests look at the entry without removing it, so a mismatch leaves it in the script.
    // Other kinds go on to takeEntry, which resolves or refuses them.
    if (!impl_->script.empty() && impl_->script.front().kind == Kind::Answer) {
        const ScriptEntry& next = impl_->script.front();
        // An entry without text suits any box. Otherwise the fragment must appear in the box's
        // text exactly, including case.
        if (!next.text.empty() && e.text.find(next.text) == std::string::npos) {
            unanswered(
                *impl_, e,
                "The next script entry is " + describe(next) + ", whose text is not in the box.");
        }
        if (!fits(next.button, style.buttons)) {
            unanswered(*impl_, e,
                       "The next script entry is " + describe(next) +
                           ", which the box does "
                           "not offer.");
        }
    }
    // Past the tests above, a scripted button is known to fit; the button of answerAsOffered() or
    // answerDeclining() is derived from the box itself.
    const ScriptEntry entry = takeEntry(*impl_, e, {Kind::Answer});
    e.answer = entry.button;
    impl_->transcript.push_back(std::move(e));
    return entry.button;
}

void Session::beep(Icon icon) {
    std::lock_guard lock(impl_->mutex);
    Event e;
    e.kind = Event::Kind::Beep;
    e.icon = icon;
    impl_->transcript.push_back(std::move(e));
}

std::optional<std::string> Session::promptLine(std::string_view caption, std::string_view prompt,
                                               std::string_view initial, int maxChars,
                                               Owner owner) {
    std::lock_guard lock(impl_->mutex);
    Event e;
    e.kind = Event::Kind::Prompt;
    e.caption = caption;
    e.text = prompt;
    e.initial = initial;
    e.owner = owner;
    e.maxChars = maxChars;
    // The event is complete except for the answer at this point, so a failure can describe the
    // prompt in full.
    const ScriptEntry entry = takeEntry(*impl_, e, {Kind::Enter, Kind::EnterShown, Kind::Cancel});
    std::optional<std::string> result;
    // Cancel leaves the result empty, which differs from OK with an empty entry: that returns an
    // empty string.
    if (entry.kind != Kind::Cancel) {
        // The shown entry goes through the same limit as a typed one. With maxChars 4, "abcdef"
        // comes back as "abcd", and the transcript records the shortened text.
        const std::string& typed = entry.kind == Kind::EnterShown ? e.initial : entry.text;
        // The entry field takes no more than maxChars characters.
        result = maxChars > 0 ? cut(typed, static_cast<std::size_t>(maxChars)) : typed;
        e.detail = *result;
    }
    e.answer = entry.button;
    impl_->transcript.push_back(std::move(e));
    return result;
}

std::string Session::editText(std::string_view caption, std::string_view initial,
                              std::size_t maxChars) {
    std::lock_guard lock(impl_->mutex);
    Event e;
    e.kind = Event::Kind::TextWindow;
    e.caption = caption;
    e.initial = initial;
    // The event stores an int, so a larger limit is clamped for the record only; the cut below
    // uses the full value.
    e.maxChars = static_cast<int>(std::min<std::size_t>(maxChars, INT_MAX));
    const ScriptEntry entry = takeEntry(*impl_, e, {Kind::Text, Kind::KeepText});
    e.detail = cut(entry.kind == Kind::KeepText ? e.initial : entry.text, maxChars);
    e.answer = IdOk;
    // Copied rather than moved, because e.detail is still needed for the return value.
    impl_->transcript.push_back(e);
    return e.detail;
}

namespace {

// Serves both file dialogs, and nothing is read or written: the paths are only computed. The lock
// is held throughout, from taking the entry to recording the event.
FileDialogResult chooseFiles(Session::Impl& impl, const FileDialogSpec& spec, bool save) {
    std::lock_guard lock(impl.mutex);
    Event e;
    e.kind = save ? Event::Kind::SaveDialog : Event::Kind::OpenDialog;
    e.caption = spec.title;
    e.text = spec.initialFolder;
    e.initial = spec.initialName;
    for (const FileFilter& filter : spec.filters) {
        e.filters.push_back(filter.description);
    }
    const ScriptEntry entry = takeEntry(impl, e, {Kind::Choose, Kind::Cancel});
    FileDialogResult result;
    // The script cannot pick a filter, so the dialog's own choice is returned, on Cancel too.
    result.filterIndex = spec.filterIndex;
    if (entry.kind == Kind::Cancel) {
        result.status = FileDialogResult::Cancelled;
        e.answer = IdCancel;
        impl.transcript.push_back(std::move(e));
        return result;
    }
    // A save dialog names one file whatever multiSelect says.
    const bool single = save || !spec.multiSelect;
    // By now the entry has been taken from the script, so unlike a wrong kind it no longer counts
    // as pending when this throws.
    if (single && entry.paths.size() > 1) {
        unanswered(impl, e,
                   "The next script entry is " + describe(entry) +
                       ", several files for a dialog that takes one.");
    }
    // "*" stands for any extension, so there is nothing to add to a name.
    const bool defaultExt = !spec.defaultExt.empty() && spec.defaultExt != "*";
    for (const std::string& chosen : entry.paths) {
        fs::path path(chosen);
        // An absolute path is kept as scripted. With no initial folder, a relative one is resolved
        // further down against the process's current folder.
        if (path.is_relative() && !spec.initialFolder.empty()) {
            path = fs::path(spec.initialFolder) / path;
        }
        // Saving "run1" in "/data" with the extension "txt" gives "/data/run1.txt". A name such as
        // "run.1" counts as having an extension and is left as it is.
        if (save && defaultExt && !path.has_extension()) {
            path += "." + spec.defaultExt;
        }
        // Works on the text of the path, so the file need not exist: "/data/../out/a.txt" becomes
        // "/out/a.txt", and symbolic links are not followed.
        result.paths.push_back(fs::absolute(path).lexically_normal().string());
    }
    result.status = FileDialogResult::Ok;
    e.answer = IdOk;
    e.detail = joined(result.paths, "; ");
    impl.transcript.push_back(std::move(e));
    return result;
}

}  // namespace

FileDialogResult Session::openFileDialog(const FileDialogSpec& spec) {
    return chooseFiles(*impl_, spec, false);
}

FileDialogResult Session::saveFileDialog(const FileDialogSpec& spec) {
    return chooseFiles(*impl_, spec, true);
}

Answer Session::runDialog(const DialogTemplate& dialog, Transfer& record,
                          const std::function<bool(const Transfer&)>& canClose) {
    Event e;
    e.kind = Event::Kind::Dialog;
    e.caption = dialog.title;
    e.dialog = dialog;
    e.before = record;
    // Kept across refused attempts, so the next entry's edit starts from the values the last one
    // left, as in a dialog that stays open.
    Transfer shown = record;  // what the controls hold while the dialog is open
    // Each pass is one press of a button and uses one script entry. The flag is set from the
    // second pass on, that is, after canClose has refused an OK.
    for (bool refused = false;; refused = true) {
        ScriptEntry entry;
        {
            // The lock covers only the script access. The edit and canClose below run without it,
            // since a check that shows a message box comes back into this session and locks the
            // same mutex.
            std::lock_guard lock(impl_->mutex);
            // takeEntry would fail on an empty script too; this gives a reason that points to the
            // refused OK.
            if (refused && impl_->script.empty()) {
                unanswered(*impl_, e,
                           "The dialog refused to close on OK and stays open; the script has "
                           "no answer left.");
            }
            entry = takeEntry(*impl_, e, {Kind::Dialog, Kind::Cancel});
        }
        // Runs for Cancel as well, as a user may change values and then give up; those changes
        // stay in shown.
        if (entry.edit) {
            entry.edit(shown);
        }
        // Only OK is put to canClose; any other button closes at once, and without a canClose so
        // does OK.
        const bool closes = entry.button != IdOk || !canClose || canClose(shown);
        if (!closes) {
            continue;
        }
        // The caller's record changes here and nowhere else, so after Cancel the event's before
        // and after are equal.
        if (entry.button == IdOk) {
            record = shown;
        }
        e.after = record;
        e.answer = entry.button;
        std::lock_guard lock(impl_->mutex);
        // Recorded only now, so boxes shown by canClose stand before the dialog in the transcript.
        // Moving e is fine, because this pass returns.
        impl_->transcript.push_back(std::move(e));
        return entry.button;
    }
}

}  // namespace platform::headless
