// The workflow explorer: from the program as its start-up leaves it, loads
// one of five small data sets (velocity, equilibrium, fluorescence and
// electrophoresis scans, light-scattering records) and drives a sequence of
// menu commands, keys and dropped files chosen by the input's bytes, each
// question answered as offered or declined (No, Cancel), and fails on what a
// user can check by hand:
//  - the same files loaded twice in a row: the second load changes a value,
//    or the next Run differs;
//  - an untouched Parameters OK changes the next Run;
//  - a command ended by Cancel at its first prompt or dialog goes on asking,
//    says something, or changes a file or the state; a command refused
//    changes a file or the state;
//  - a refusal after a question the user accepted;
//  - a box shown twice without an answer between, a prompt asked again after
//    its own shown entry was taken, a prompt or box naming an empty range.
// Every file the input made or changed below the program folder, and every
// global the program's headers declare, is given back after the input.
// Shared by the fuzz target and by the replay of its seed corpus among the
// window's tests.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "app/commands/loaded_data_kind.h"
#include "app/window/command_data_kinds.h"
#include "app/window/command_table.h"
#include "app/window/peak_labels.h"
#include "app/window/program_paths.h"
#include "app/window/txla_window.h"
#include "data/data_set.h"
#include "data/file_list.h"
#include "data/scan_file.h"
#include "data/speed_steps.h"
#include "lamm/global_solver_arrays.h"
#include "platform/headless/headless.h"
#include "plot/auxiliary_plots.h"
#include "plot/fit_refresh.h"
#include "plot/main_plots.h"
#include "state/preference_settings.h"
#include "state/realtime_update.h"
#include "tests/app/sigmoid_scans.h"
#include "tests/app/window_messages.h"
#include "tests/support/dls_text.h"
#include "tests/support/globals_kept.h"
#include "tests/support/globals_now.h"
#include "tests/support/run_fit_scenario.h"

namespace workflowexplorer {

using platform::headless::Event;
using platform::headless::IsQuestion;
using platform::headless::Session;

// The input's bytes, read one at a time; past the end every byte reads 0.
class Bytes {
  public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool More() const { return at_ < size_; }
    unsigned Next() { return at_ < size_ ? data_[at_++] : 0u; }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// How a step answers the questions it meets.
enum class Answers { AsOffered, DeclineFirst, DeclineAll };

inline const char* AnswersName(Answers answers) {
    switch (answers) {
        case Answers::AsOffered:
            return "answered as offered";
        case Answers::DeclineFirst:
            return "first question declined, the rest as offered";
        case Answers::DeclineAll:
            return "every question declined";
    }
    return "";
}

// A data set of one kind: its files and the command that loads them.
struct DataSetFiles {
    const char* name;
    int load;
    bool asksStep;  // the load asks "load every n'th file"
    std::vector<std::string> paths;
};

// The commands the explorer issues: every command of the table with a
// handler, except those that end the program, wait on programs or timers,
// or compute for long even on the small data sets, each left out below with
// its reason. Measured in the fuzz build (sanitizers and coverage counters),
// each command then a Run on the velocity scans: a process's whole input
// takes 0.3 s to 1.7 s for the commands kept; a continuous distribution or
// an association model makes the next Run take 2.4 s to more than 8 s (the
// I(Rh) distribution of the records more than 120 s). Loads are issued too:
// their file dialogs, answered as offered or declined, are cancelled.
inline bool LeftOut(int id) {
    switch (id) {
        case 230:  // Exit ends the program
        case 540:  // Realtime Update of Files: a timer reading a folder
        case 541:  // Stop Realtime Update: only after 540
        case 876:  // start HydroPro: an external program
        case 296:  // Monte-Carlo for Distribution: hundreds of fits
        case 546:  // Monte-Carlo for integrated weight-average s: hundreds of fits
        case 285:  // calculate error in s: a fit per point of an error surface
        case 286:  // calculate error in M: as 285
        case 241:  // s and M Contour: a fit per grid point
        case 244:  // s1,s2 Contour: as 241
        case 245:  // K Contour: as 241
        case 593:  // Serialize Fit by Cell or directory: a series of fits
        case 923:  // Serialize Fit With PYLIX Monitoring: as 593
        case 904:  // Serialize Fit by list.* File: as 593
        case 647:  // Generate Series: many simulations
        case 223:  // Simulate to Equilibrium: a long Lamm solution
        case 874:  // Minimize Time to Equilibrium: many Lamm solutions
        case 875:  // Estimate Equilibrium Rotor Speed: as 874
        case 879:  // Make Sedimentation Movie: a picture per frame
        // The continuous distributions (a Lamm solution per grid value at
        // every Run) and the models of association and of ls-g*(s) with a
        // discrete species, which the next Run makes cost seconds:
        case 235:
        case 275:
        case 277:
        case 278:
        case 279:
        case 288:
        case 501:
        case 502:
        case 503:
        case 510:
        case 511:
        case 513:
        case 514:
        case 521:
        case 522:
        case 526:
        case 531:
        case 539:
        case 548:
        case 585:
        case 587:
        case 595:
        case 598:
        case 602:
        case 603:
        case 870:
        case 872:
        case 887:
        case 950:
        case 228:
        case 267:
        case 520:
        // Multiple Species, whose next Run on the electrophoresis scans takes
        // 23 s:
        case 893:
            return true;
        default:
            return false;
    }
}

// The commands whose result is a box they show after their questions (the
// calculators of the Tools menu): a box after the questions is what they do.
inline bool SaysItsResultInABox(int id) {
    static const std::set<int> ids = {270, 272, 276, 461, 462, 463, 545, 547,
                                      578, 582, 606, 830, 831, 885, 889, 895};
    return ids.contains(id);
}

// The commands that go on after Cancel at their first prompt or dialog, as
// they are meant to: Show Residuals Bitmap (504) shows the bitmap at the
// default full scale; Set fit limits for meniscus & bottom (240) keeps the
// limit shown and asks the next; Sedimentation Time Offset (256), and Fit
// t0 (255) through it, switch the offset on or off before they ask for it,
// and keep the offset shown;
// external loading cell (281) takes an oil volume of 0 and selects its
// model; Simulated Annealing (825) keeps each value whose prompt is
// cancelled and asks the next; Save Fit Data (203) asks for each of its
// three files whether the one before was cancelled or not.
inline bool GoesOnAfterCancel(int id) {
    static const std::set<int> ids = {203, 240, 255, 256, 281, 504, 825};
    return ids.contains(id);
}

inline std::vector<int> CommandPool() {
    std::vector<int> pool;
    for (const CommandRow& row : CommandTable()) {
        if (row.handler && !LeftOut(row.id)) {
            pool.push_back(row.id);
        }
    }
    return pool;
}

// What a Run leaves: its rmsd and every scan's fit, bit for bit.
struct RunResult {
    bool ran = false;
    float rmsd = 0;
    std::vector<std::vector<float>> fits;
    bool operator==(const RunResult&) const = default;
};

// The loaded data, bit for bit: radii, signal and third column of each scan.
inline std::vector<std::vector<float>> DataValues() {
    std::vector<std::vector<float>> values;
    for (int i = 1; i <= nScans && i < static_cast<int>(ppRadius.size()); ++i) {
        for (const std::vector<float*>* column : {&ppRadius, &ppData, &ppThirdColumn}) {
            const float* at = (*column)[i];
            values.emplace_back(at ? std::vector<float>(at + 1, at + 1 + pnPoints[i])
                                   : std::vector<float>{});
        }
    }
    return values;
}

// Every file below the folder with its contents; folders as "<path>/".
inline std::map<std::string, std::string> FilesBelow(const std::string& folder) {
    std::map<std::string, std::string> files;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_regular_file()) {
            std::ifstream in(it->path(), std::ios::binary);
            files[it->path().string()] = std::string(std::istreambuf_iterator<char>(in), {});
        } else if (it->is_directory()) {
            files[it->path().string() + "/"] = {};
        }
    }
    return files;
}

inline std::vector<std::string> ChangedFiles(const std::map<std::string, std::string>& before,
                                             const std::map<std::string, std::string>& now) {
    std::vector<std::string> changed;
    for (const auto& [path, bytes] : now) {
        const auto found = before.find(path);
        if (found == before.end() || found->second != bytes) {
            changed.push_back(path);
        }
    }
    for (const auto& [path, bytes] : before) {
        if (!now.contains(path)) {
            changed.push_back(path + " (removed)");
        }
    }
    return changed;
}

// Globals that a command changes without changing what the program holds;
// a difference in one of them is no change of the state:
//  - szInitialDataFolder: the folder the file dialogs open in, read again
//    from the settings file before each dialog opens;
//  - fSolvatedVbar: an entry the Inhomogeneous Solvent dialog keeps for
//    itself, filled with vbar when the dialog first opens.
inline bool IsBookkeeping(const std::string& name) {
    static const std::set<std::string> names = {"szInitialDataFolder", "fSolvatedVbar"};
    return names.contains(name);
}

// The program's state as a user could find it: every global (but the
// bookkeeping), the loaded data and the files below the program folder.
struct StateTaken {
    explicit StateTaken(const std::string& folder)
        : globals([](const globalskept::GlobalEntry& g) { return !IsBookkeeping(g.name); }),
          data(DataValues()),
          files(FilesBelow(folder)) {}
    globalskept::GlobalsNow globals;
    std::vector<std::vector<float>> data;
    std::map<std::string, std::string> files;

    // What differs now, named; empty when nothing does.
    std::vector<std::string> Changes(const std::string& folder) const {
        std::vector<std::string> changes;
        for (const globalskept::GlobalEntry& g : globals.Changed()) {
            changes.push_back(std::string("the global ") + g.name);
        }
        if (DataValues() != data) {
            changes.push_back("the loaded data");
        }
        for (const std::string& path : ChangedFiles(files, FilesBelow(folder))) {
            changes.push_back("the file " + path);
        }
        return changes;
    }
};

// The EQ TEST display ended: the load commands end it before they ask for
// files, and Parameters ends it in place of its dialog, so that the display's
// end is no change a Cancel or a refusal made.
inline std::vector<std::string> WithoutTheEqTestDisplayEnded(std::vector<std::string> changes,
                                                             bool shownBefore) {
    if (shownBefore && !bEqTestMode) {
        std::erase_if(changes, [](const std::string& change) {
            return change == "the global bEqTestMode" || change == "the global bEqTestPlotsActive";
        });
    }
    return changes;
}

inline std::string Joined(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) {
        text += (text.empty() ? "" : ", ") + item;
    }
    return text;
}

// Whether the user took what the question offered (Yes, OK, an entry).
inline bool Accepted(const Event& e) {
    return e.answer != platform::IdCancel && e.answer != platform::IdNo;
}

inline std::string Described(const Event& e) {
    const char* kind = e.kind == Event::Kind::Box ? "box" : "prompt";
    return std::string(kind) + " \"" + e.caption + "\": \"" + e.text + "\"";
}

// The range "at least <a> and at most <b>" a text names, when a > b: no
// value can pass it.
inline bool NamesAnEmptyRange(const std::string& text) {
    const std::size_t least = text.find("at least ");
    if (least == std::string::npos) {
        return false;
    }
    const std::size_t most = text.find(" and at most ", least);
    if (most == std::string::npos) {
        return false;
    }
    double low = 0, high = 0;
    return std::sscanf(text.c_str() + least + 9, "%lf", &low) == 1 &&
           std::sscanf(text.c_str() + most + 13, "%lf", &high) == 1 && low > high;
}

class Explorer {
  public:
    static constexpr int kMaxSteps = 12;
    // Questions answered in one step; a step that asks more is cut there.
    static constexpr int kAnswersPerStep = 12;
    static constexpr int kFit = 215;
    static constexpr int kRun = 213;
    static constexpr int kParameters = 212;
    static constexpr int kFitPollsBeforeTheKey = 20;

    Explorer(Session& session, TXLAWindow& window)
        : session_(session), window_(window), pool_(CommandPool()) {
        const std::string root = session.programFolder() + "/sets/";
        auto folder = [&](const char* name) {
            const std::string path = root + name + "/";
            std::filesystem::create_directories(path);
            return path;
        };
        auto scans = [&](const char* name, char type) {
            const std::string path = folder(name);
            std::vector<std::string> paths;
            for (const std::string& file : WriteSigmoidScans(path, 4, type)) {
                paths.push_back(path + file);
            }
            return paths;
        };
        // The help page ships with the program.
        const std::string help = szShippedFolder + "help/index.html";
        if (!std::filesystem::exists(help)) {
            std::filesystem::create_directories(szShippedFolder + "help");
            std::ofstream(help) << "<html></html>";
        }
        sets_ = {
            {"velocity scans", 200, true, scans("velocity", 'R')},
            {"equilibrium scans", 515, false, scans("equilibrium", 'R')},
            {"fluorescence scans", 200, true, scans("fluorescence", 'F')},
            {"electrophoresis scans", 290, true, scans("electrophoresis", 'R')},
            {"light-scattering records", 298, false, WritePlainMeasurements(folder("records"), 3)}};
    }

    // Explores the input's sequence; returns the fault found, empty when
    // none. Steps() names what was done, in order.
    std::string Explore(const std::uint8_t* data, std::size_t size) {
        steps_.clear();
        fault_.clear();
        const std::map<std::string, std::string> filesAtStart =
            FilesBelow(session_.programFolder());
        {
            globalskept::EveryGlobalKept kept;
            Bytes bytes(data, size);
            set_ = &sets_[bytes.Next() % sets_.size()];
            if (Load()) {
                for (int step = 0; step < kMaxSteps && bytes.More() && fault_.empty(); ++step) {
                    if (!Step(bytes)) {
                        break;
                    }
                }
            }
            session_.dropPendingAnswers();
            Release();
            kept.giveBack();
        }
        GiveFilesBack(filesAtStart);
        session_.clearTranscript();
        return fault_;
    }

    const std::vector<std::string>& Steps() const { return steps_; }
    std::string StepsText() const {
        std::string text;
        for (std::size_t k = 0; k < steps_.size(); ++k) {
            text += "  " + std::to_string(k + 1) + ". " + steps_[k] + "\n";
        }
        return text;
    }

  private:
    void Post(platform::Msg kind, int code) {
        windowmessages::PostCode(session_, window_, kind, code);
    }

    // The first fault of the input, with what its step showed.
    void Fail(const std::string& what) {
        if (fault_.empty()) {
            fault_ = what + "\nwhat the step showed:\n" + session_.transcriptText();
        }
    }

    void Queue(Answers answers) {
        for (int k = 0; k < kAnswersPerStep; ++k) {
            if (answers == Answers::DeclineAll || (answers == Answers::DeclineFirst && k == 0)) {
                session_.answerDeclining();
            } else {
                session_.answerAsOffered();
            }
        }
    }

    // Runs what posts the step's messages with the answers queued; false when
    // the step asked more questions than were queued (the step is cut there
    // and the sequence ends, since the command was left half-way).
    template <class Act>
    bool Answered(Answers answers, Act act) {
        session_.clearTranscript();
        Queue(answers);
        bool whole = true;
        try {
            act();
        } catch (const platform::headless::UnansweredQuestion&) {
            whole = false;
        }
        session_.dropPendingAnswers();
        CheckShown(session_.transcript());
        return whole;
    }

    // The kind's load of its own files, the earlier analysis forgotten so
    // that no offer to restore it comes between.
    bool Load() {
        ForgetPreviousAnalysis();
        steps_.push_back(std::string("load the ") + set_->name + " (" + std::to_string(set_->load) +
                         ")");
        session_.clearTranscript();
        session_.choose(set_->paths);
        if (set_->asksStep) {
            session_.enterShown();
        }
        bool whole = true;
        try {
            Post(platform::Msg::Command, set_->load);
        } catch (const platform::headless::UnansweredQuestion&) {
            whole = false;
        }
        session_.dropPendingAnswers();
        CheckShown(session_.transcript());
        return whole && nScans == static_cast<int>(set_->paths.size());
    }

    RunResult RunModel() {
        RunResult result;
        result.ran = Answered(Answers::AsOffered, [&] { Post(platform::Msg::Command, kRun); });
        result.rmsd = FitControl.fRmsd;
        for (int i = 1; i <= nScans && i < static_cast<int>(ppFit.size()); ++i) {
            if (ppFit[i]) {
                result.fits.emplace_back(ppFit[i] + 1, ppFit[i] + 1 + pnPoints[i]);
            }
        }
        return result;
    }

    // One step chosen by the next bytes; false when the sequence ends. The
    // first byte chooses the kind of step (its low four bits) and the
    // answers (the rest); a command is named by the next two bytes as its
    // id, high byte first, or, where no command of the pool has that id, as
    // the pool's command at that number.
    bool Step(Bytes& bytes) {
        const unsigned what = bytes.Next();
        const Answers answers = static_cast<Answers>(what / 16 % 3);
        switch (what % 16) {
            case 12:
                return LoadTwice();
            case 13:
                return UntouchedParameters();
            case 14:
                return Key(bytes.Next());
            case 15:
                return Drop(bytes.Next(), answers);
            default: {
                const unsigned high = bytes.Next();
                const int id = static_cast<int>(high * 256 + bytes.Next());
                const bool inPool = std::ranges::find(pool_, id) != pool_.end();
                return Command(inPool ? id : pool_[static_cast<unsigned>(id) % pool_.size()],
                               answers);
            }
        }
    }

    bool Command(int id, Answers answers) {
        const CommandRow& row = *FindCommand(id);
        steps_.push_back("command " + std::to_string(id) + " " + CommandCaption(id) + ", " +
                         AnswersName(answers));
        const char* const refused = WhyCommandCannotAct(row).why;
        const bool eqTestShown = bEqTestMode != 0;
        const StateTaken before(session_.programFolder());
        if (id == kFit) {
            // The user stops the Fit with a key, as one stops a long fit.
            platform::Message key;
            key.code = ' ';
            for (const platform::Msg kind : {platform::Msg::KeyDown, platform::Msg::KeyUp}) {
                key.kind = kind;
                session_.postAfterPolls(kFitPollsBeforeTheKey, key);
            }
        }
        const bool whole = Answered(answers, [&] { Post(platform::Msg::Command, id); });
        if (!whole) {
            return false;
        }
        const std::vector<Event> shown = session_.transcript();
        const std::vector<std::string> changes =
            WithoutTheEqTestDisplayEnded(before.Changes(session_.programFolder()), eqTestShown);
        if (refused && !changes.empty()) {
            Fail("refused (\"" + std::string(refused) + "\") and changed " + Joined(changes));
        }
        if (!GoesOnAfterCancel(id)) {
            CheckCancelEnds(shown, changes);
        }
        CheckRefusalAfterQuestion(id, shown, changes);
        return true;
    }

    // Cancel at the command's first prompt or dialog ends it: nothing asked
    // or said after it, nothing changed.
    void CheckCancelEnds(const std::vector<Event>& shown, const std::vector<std::string>& changes) {
        const auto first = std::ranges::find_if(shown, IsQuestion);
        if (first == shown.end() || first->answer != platform::IdCancel ||
            first->kind == Event::Kind::Box || first->kind == Event::Kind::TextWindow) {
            return;
        }
        for (auto after = std::next(first); after != shown.end(); ++after) {
            if (IsQuestion(*after)) {
                Fail("went on after Cancel at its first question: " + Described(*after));
                return;
            }
            if (after->kind == Event::Kind::Box) {
                Fail("said something after Cancel at its first question: " + Described(*after));
                return;
            }
        }
        if (!changes.empty()) {
            Fail("Cancel at its first question changed " + Joined(changes));
        }
    }

    // A question the user accepted, then a box in the words a command is
    // refused in; or such a question, then a box, and the command ended
    // there having changed nothing (a refusal in words of its own), unless
    // the command's result is what that box says.
    void CheckRefusalAfterQuestion(int id, const std::vector<Event>& shown,
                                   const std::vector<std::string>& changes) {
        const Event* accepted = nullptr;
        for (const Event& e : shown) {
            if (IsQuestion(e)) {
                accepted = Accepted(e) ? &e : nullptr;
            } else if (e.kind == Event::Kind::Box && accepted &&
                       std::binary_search(refusalWords_.begin(), refusalWords_.end(), e.text)) {
                Fail("refused after the question " + Described(*accepted) + ": " + Described(e));
                return;
            }
        }
        const auto last = std::ranges::find_if(shown.rbegin(), shown.rend(), [](const Event& e) {
            return e.kind != Event::Kind::Beep && e.kind != Event::Kind::Sound;
        });
        if (last == shown.rend() || last->kind != Event::Kind::Box || IsQuestion(*last) ||
            !changes.empty() || SaysItsResultInABox(id)) {
            return;
        }
        const auto question = std::find_if(last, shown.rend(), IsQuestion);
        if (question != shown.rend() && Accepted(*question)) {
            Fail("ended after the question " + Described(*question) +
                 " with a box, having done nothing: " + Described(*last));
        }
    }

    // What a step showed: no box twice without an answer between, no prompt
    // asked again after its shown entry was taken, no range that is empty.
    void CheckShown(const std::vector<Event>& shown) {
        std::set<std::pair<std::string, std::string>> saidSinceAnswer;
        const Event* lastPrompt = nullptr;
        for (const Event& e : shown) {
            if ((e.kind == Event::Kind::Box || e.kind == Event::Kind::Prompt) &&
                NamesAnEmptyRange(e.text)) {
                Fail("names a range no value is in: " + Described(e));
            }
            if (e.kind == Event::Kind::Prompt) {
                if (lastPrompt && lastPrompt->caption == e.caption && lastPrompt->text == e.text &&
                    lastPrompt->answer == platform::IdOk &&
                    lastPrompt->detail == lastPrompt->initial && e.initial == lastPrompt->initial) {
                    Fail("asked again after its shown entry was taken: " + Described(e));
                }
                lastPrompt = &e;
            } else if (IsQuestion(e)) {
                lastPrompt = nullptr;  // asked again on another answer
            }
            if (IsQuestion(e)) {
                saidSinceAnswer.clear();
            } else if (e.kind == Event::Kind::Box &&
                       !saidSinceAnswer.insert({e.caption, e.text}).second) {
                Fail("shown twice without an answer between: " + Described(e));
            }
        }
    }

    // The same files loaded twice in a row: the second load changes no value
    // and the next Run is the same as after the first.
    bool LoadTwice() {
        steps_.push_back("the same files loaded twice, Run after each");
        if (!Load()) {
            return false;
        }
        const RunResult first = RunModel();
        if (!first.ran || RunModel() != first) {
            return first.ran;  // a Run that differs from the Run before it is not the load's
        }
        if (!Load()) {
            return false;
        }
        const StateTaken loaded(session_.programFolder());
        if (!Load()) {
            return false;
        }
        const std::vector<std::string> changes = loaded.Changes(session_.programFolder());
        if (!changes.empty()) {
            Fail("the second load of the same files changed " + Joined(changes));
        }
        const RunResult again = RunModel();
        if (again.ran && again != first) {
            Fail("the Run after the same files loaded again differs (rmsd " +
                 std::to_string(first.rmsd) + " and " + std::to_string(again.rmsd) + ")");
        }
        return again.ran;
    }

    // Parameters opened and closed with OK, nothing touched, changes no Run.
    // While the EQ TEST display is shown, Parameters ends it instead of
    // opening its dialog: the step then is no untouched OK.
    bool UntouchedParameters() {
        if (bEqTestMode) {
            return true;
        }
        steps_.push_back("Run, Parameters with OK untouched, Run");
        const RunResult first = RunModel();
        if (!first.ran || RunModel() != first) {
            return first.ran;
        }
        const StateTaken before(session_.programFolder());
        if (!Answered(Answers::AsOffered, [&] { Post(platform::Msg::Command, kParameters); })) {
            return false;
        }
        const std::vector<std::string> changes = before.Changes(session_.programFolder());
        const RunResult after = RunModel();
        if (after.ran && after != first) {
            Fail("the Run after an untouched Parameters OK differs (rmsd " +
                 std::to_string(first.rmsd) + " and " + std::to_string(after.rmsd) +
                 "); the OK changed " + (changes.empty() ? "nothing" : Joined(changes)));
        }
        return after.ran;
    }

    bool Key(unsigned which) {
        static constexpr int kKeys[] = {
            platform::KeyLeft,   platform::KeyRight, platform::KeyUp,     platform::KeyDown,
            platform::KeyEscape, platform::KeySpace, platform::KeyReturn, platform::KeyDelete};
        static constexpr int kChars[] = {'+', '-', ' ', 'r', 'f', '1'};
        constexpr unsigned kKeyCount = std::size(kKeys);
        const bool key = which % (kKeyCount + std::size(kChars)) < kKeyCount;
        const int code = key ? kKeys[which % (kKeyCount + std::size(kChars))]
                             : kChars[which % (kKeyCount + std::size(kChars)) - kKeyCount];
        steps_.push_back((key ? "key " : "character ") + std::to_string(code));
        return Answered(Answers::AsOffered, [&] {
            if (key) {
                Post(platform::Msg::KeyDown, code);
                Post(platform::Msg::KeyUp, code);
            } else {
                Post(platform::Msg::Char, code);
            }
        });
    }

    // Files dropped on the window: the set's own files, another set's, or
    // the parameter file a Run left beside the set's.
    bool Drop(unsigned which, Answers answers) {
        std::vector<std::string> paths;
        std::string named;
        switch (which % 3) {
            case 0:
                paths = set_->paths;
                named = std::string("the ") + set_->name;
                break;
            case 1: {
                const DataSetFiles& other = sets_[which / 3 % sets_.size()];
                paths = other.paths;
                named = std::string("the ") + other.name;
                break;
            }
            default:
                paths = ParameterFiles();
                named = "the parameter files beside the set";
                break;
        }
        if (paths.empty()) {
            return true;
        }
        steps_.push_back("drop " + named + ", " + AnswersName(answers));
        const bool eqTestShown = bEqTestMode != 0;
        const StateTaken before(session_.programFolder());
        const bool whole =
            Answered(answers, [&] { windowmessages::PostDrop(session_, window_, paths); });
        if (whole && answers != Answers::AsOffered) {
            CheckCancelEnds(session_.transcript(),
                            WithoutTheEqTestDisplayEnded(before.Changes(session_.programFolder()),
                                                         eqTestShown));
        }
        return whole;
    }

    std::vector<std::string> ParameterFiles() const {
        std::vector<std::string> paths;
        std::error_code error;
        const std::filesystem::path folder =
            std::filesystem::path(set_->paths.front()).parent_path();
        for (const auto& file : std::filesystem::directory_iterator(folder, error)) {
            if (file.path().filename().string().starts_with("~tmppars")) {
                paths.push_back(file.path().string());
            }
        }
        std::ranges::sort(paths);
        return paths;
    }

    void ForgetPreviousAnalysis() {
        std::error_code error;
        for (const std::string& path : ParameterFiles()) {
            std::filesystem::remove(path, error);
        }
    }

    // What the input's commands left allocated, released before the globals
    // come back, as the tests' fixtures release it.
    void Release() {
        window_.bRunInProgress = 0;
        window_.bFitInProgress = 0;
        window_.bModalMessageUp = 0;
        DeletePeakLabels();
        bPeakButtonsBusy = false;
        runfittest::FreeRunArrays();
        DeleteDataPlots();
        FreeDataSet();
        FreeFileList();
        ReleaseSpeedSteps();
        ForgetLastFitRefresh();
        FreeAuxiliaryDisplay();
        FreeLammArrays();
    }

    // Every file below the program folder as the input found it.
    void GiveFilesBack(const std::map<std::string, std::string>& atStart) {
        const std::map<std::string, std::string> now = FilesBelow(session_.programFolder());
        std::error_code error;
        for (auto it = now.rbegin(); it != now.rend(); ++it) {
            if (!atStart.contains(it->first)) {
                std::filesystem::remove_all(it->first, error);
            }
        }
        for (const auto& [path, bytes] : atStart) {
            if (path.ends_with('/')) {
                std::filesystem::create_directories(path, error);
            } else if (!now.contains(path) || now.at(path) != bytes) {
                std::filesystem::permissions(path, std::filesystem::perms::owner_write,
                                             std::filesystem::perm_options::add, error);
                std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
            }
        }
    }

    Session& session_;
    TXLAWindow& window_;
    const std::vector<int> pool_;
    const std::vector<std::string> refusalWords_ = DataKindRefusalWords();
    std::vector<DataSetFiles> sets_;
    const DataSetFiles* set_ = nullptr;
    std::vector<std::string> steps_;
    std::string fault_;
};

}  // namespace workflowexplorer
