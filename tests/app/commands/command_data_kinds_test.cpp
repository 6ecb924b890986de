// Every command of the command table, issued from the program's start-up
// with each kind of data loaded (or nothing), either acts or refuses in one
// box captioned with it, as its row's kinds say, before it asks or writes
// anything; no command writes a file the program cannot load again.
// Its first questions are answered as a user who takes what is offered, and
// then again declining each of them in turn (No, Cancel): no question is
// followed by a refusal (a box after which the command returns having
// changed nothing), a Cancel ends the command without a word, no box or
// prompt shows twice, no prompt offers a range no value lies in, and every
// prompt is captioned.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include "app/commands/cannot_act.h"
#include "app/commands/loaded_data_kind.h"
#include "app/data_states_fixture.h"
#include "app/model_flag_table.h"
#include "app/window/command_data_kinds.h"
#include "app/window/command_table.h"
#include "data/data_set.h"
#include "data/dls_file.h"
#include "data/scan_file.h"
#include "numerics/arrays.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/solution_params.h"
#include "tests/app/failed_command_checks.h"
#include "tests/app/shown_result_checks.h"
#include "tests/support/file_lines.h"

namespace {

using platform::headless::Event;
using platform::headless::IsQuestion;

constexpr DataState kEveryKind[] = {DataState::Nothing,      DataState::Velocity,
                                    DataState::Equilibrium,  DataState::LightScattering,
                                    DataState::Fluorescence, DataState::Electrophoresis};

// Every file under the folder with its bytes.
std::map<std::string, std::string> FilesUnder(const std::string& folder) {
    std::map<std::string, std::string> files;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_regular_file()) {
            files[it->path().string()] = FileText(it->path().string());
        }
    }
    return files;
}

// The second line of a text: a scan file's header line begins with its type
// letter, a light-scattering record's with A or C.
std::string SecondLine(const std::string& bytes) {
    const std::size_t start = bytes.find('\n');
    if (start == std::string::npos) {
        return {};
    }
    return bytes.substr(start + 1, bytes.find('\n', start + 1) - start - 1);
}

// Why the program could not load the file again; empty when it can (or the
// file is none of its data files). A light-scattering record is a file named
// .dlsdat other than the temporary parameter file, which takes the data's
// extension; a scan file's header line begins with its type letter.
std::string WhyUnloadable(const std::string& path, const std::string& bytes) {
    if (bytes.find('\0') != std::string::npos) {
        return "it holds a NUL byte";
    }
    const std::string header = SecondLine(bytes);
    const bool dls = std::filesystem::path(path).extension() == ".dlsdat" &&
                     std::filesystem::path(path) != std::filesystem::path(szTmpParamsPath);
    const bool scan = !dls && header.size() >= 2 && header[1] == ' ' &&
                      std::string_view("RWIVPF").find(header[0]) != std::string_view::npos;
    int n = 0;
    float* x = nullptr;
    float* y = nullptr;
    if (dls) {
        DlsHeader dlsHeader;
        if (!ReadDlsFile(path.c_str(), &dlsHeader, &n, &x, &y, 0)) {
            return DlsFileRefusal().empty() ? "the light-scattering reader refuses it"
                                            : DlsFileRefusal();
        }
    } else if (scan) {
        ScanHeader scanHeader;
        if (!ReadScanFile(path.c_str(), &scanHeader, &n, &x, &y, nullptr, nullptr, 0)) {
            return ScanFileRefusal().empty() ? "the scan reader refuses it" : ScanFileRefusal();
        }
    }
    if (x) {
        free_vector(x, 1, n);
        free_vector(y, 1, n);
    }
    return {};
}

// The commands of the table, in its order, in groups that each run in one
// started program: the data are loaded again before every command, so that
// each finds the kind loaded as the load leaves it (a command before it may
// have changed the data, or the settings, as a user's earlier command would).
// Exit ends a group, since it may end the program.
constexpr std::size_t kCommandsPerProgram = 24;
constexpr int kExit = 230;
constexpr int kFit = 215;
constexpr int kFitPollsBeforeTheKey = 20;
// The questions the table answers as offered before it stops at the next;
// the commands that go on to a long computation on their answers are stopped
// at their first question.
constexpr int kQuestionsAnswered = 6;
constexpr int kComputesOnTheAnswers[] = {874};
// The calculators, whose result is the box they end with: a box after their
// questions is what they were asked for.
constexpr int kResultInABox[] = {272, 276, 461, 547, 552, 582, 606, 830, 831, 875};
// The commands that go on after a Cancel by design: HydroPro's launcher,
// its program not located, offers where to download it.
constexpr int kOffersAfterCancel[] = {876};
// The commands that ask a question again after the values it asks about
// were entered anew: the test of approach to equilibrium asks to accept the
// radial limits of a series until they are accepted.
constexpr int kAsksUntilAccepted[] = {645};
// As offered: no question is declined.
constexpr int kNoneDeclined = -1;

// What a command can change, to tell a command that acted from one that
// returned having done nothing: the records start-up writes, the data, the
// distribution, the model, the sample, the fitting limits, the menu's marks
// and the window's redraws.
struct WhatACommandChanges {
    std::vector<std::vector<unsigned char>> records;
    std::vector<float> data, distribution;
    std::vector<int> modelFlags;
    std::vector<unsigned char> solution;
    std::vector<float> limits;
    std::vector<bool> marks;
    int redraws = 0;

    bool operator==(const WhatACommandChanges&) const = default;
};

void AppendMarks(const std::vector<platform::MenuItem>& items, std::vector<bool>& marks) {
    for (const platform::MenuItem& item : items) {
        marks.push_back(item.checked);
        AppendMarks(item.popup, marks);
    }
}

WhatACommandChanges Now(platform::headless::Session& session) {
    WhatACommandChanges now;
    now.records = failedcommand::StartupRecordBytes();
    for (int s = 1; s <= nScans; ++s) {
        now.data.insert(now.data.end(), ppRadius[s] + 1, ppRadius[s] + 1 + pnPoints[s]);
        now.data.insert(now.data.end(), ppData[s] + 1, ppData[s] + 1 + pnPoints[s]);
    }
    now.distribution = shownresult::DistributionValues();
    for (const NamedFlag& f : AllModelFlags()) {
        now.modelFlags.push_back(*f.flag);
    }
    failedcommand::AppendBytes(now.solution, SolutionParams);
    now.limits = {FitLeftLim, FitRightLim, Meniscus.fValue};
    AppendMarks(session.window().menu(), now.marks);
    now.redraws = session.window().invalidateCount();
    return now;
}

// What the program shows the user that is itself a result: a text window,
// a program started, a file or page opened, the clipboard, a print.
bool IsOutput(const Event& e) {
    switch (e.kind) {
        case Event::Kind::TextWindow:
        case Event::Kind::StartProgram:
        case Event::Kind::RunProgram:
        case Event::Kind::OpenTextFile:
        case Event::Kind::OpenUrl:
        case Event::Kind::ClipboardText:
        case Event::Kind::ClipboardPicture:
        case Event::Kind::ClipboardBitmap:
        case Event::Kind::Print:
            return true;
        default:
            return false;
    }
}

// A prompt's refusal naming a range no value lies in: "at least 3 and at
// most 0".
bool NamesAnEmptyRange(const std::string& text) {
    static const std::regex range(R"(at least ([-+0-9.eE]+) and at most ([-+0-9.eE]+))");
    std::smatch m;
    return std::regex_search(text, m, range) && std::stod(m[1].str()) > std::stod(m[2].str());
}

std::vector<std::vector<int>> CommandGroups() {
    std::vector<std::vector<int>> groups(1);
    for (const CommandRow& entry : CommandTable()) {
        if (groups.back().size() == kCommandsPerProgram) {
            groups.emplace_back();
        }
        groups.back().push_back(entry.id);
        if (entry.id == kExit) {
            groups.emplace_back();
        }
    }
    return groups;
}

// The parameter is the data loaded and the group of commands.
class EveryKind : public DataStatesFixture,
                  public ::testing::WithParamInterface<std::tuple<DataState, std::size_t>> {
  protected:
    void SetUp() override {
        DataStatesFixture::SetUp();
        bWizardMessages = 0;
        // The program as installed ships its help page.
        std::filesystem::create_directories(szShippedFolder + "help");
        std::ofstream(szShippedFolder + "help/index.html") << "<html></html>";
    }
    // Loads the kind, issues the command and checks that it acted or refused
    // in one box, and wrote no file the program cannot load again; the
    // questions are answered as offered, but for the one declined (counted
    // from 0). declinable_ receives the questions it asked (counted from 0)
    // that were answered otherwise than declining them.
    void Check(int id, DataState state, int declined = kNoneDeclined) {
        declinable_.clear();
        // A refused command changed nothing: the data are loaded as before.
        if (refusedBefore_ && declined == kNoneDeclined) {
            session.clearTranscript();
        } else {
            ForgetPreviousAnalysis();
            ASSERT_NO_FATAL_FAILURE(Load(state));
        }
        refusedBefore_ = false;
        ASSERT_EQ(LoadedDataKind(), KindOf(state));
        const CommandRow& entry = *FindCommand(id);
        const std::string folder = session.programFolder();
        const std::map<std::string, std::string> before = FilesUnder(folder);
        const WhatACommandChanges unchanged = Now(session);
        const CommandRefusal refusal =
            entry.handler ? WhyCommandCannotAct(entry) : CommandRefusal{};
        const char* const why = refusal.why;
        if (id == kFit && state != DataState::Nothing) {
            // The user stops the Fit with a key, as one stops a long fit:
            // the table checks what the Fit is for, not where it converges.
            platform::Message key;
            key.code = ' ';
            for (const platform::Msg kind : {platform::Msg::KeyDown, platform::Msg::KeyUp}) {
                key.kind = kind;
                session.postAfterPolls(kFitPollsBeforeTheKey, key);
            }
        }
        // The user takes what the first questions offer, so that a refusal
        // that would come only after them shows.
        const bool answered =
            std::ranges::find(kComputesOnTheAnswers, id) == std::end(kComputesOnTheAnswers);
        for (int k = 0; answered && k < kQuestionsAnswered; ++k) {
            if (k == declined) {
                session.answerDeclining();
            } else {
                session.answerAsOffered();
            }
        }
        bool stopped = false;
        try {
            Run(id);
        } catch (const platform::headless::UnansweredQuestion&) {
            // The command asked: it acts.
            EXPECT_FALSE(why) << session.transcriptText();
            stopped = true;
        }
        session.dropPendingAnswers();
        // A command stopped at a question it went on to is under way.
        const bool acted = stopped || Now(session) != unchanged || FilesUnder(folder) != before;
        CheckWhatWasShown(
            acted || std::ranges::find(kResultInABox, id) != std::end(kResultInABox),
            std::ranges::find(kOffersAfterCancel, id) == std::end(kOffersAfterCancel),
            std::ranges::find(kAsksUntilAccepted, id) != std::end(kAsksUntilAccepted));
        if (!why) {
            // The declaration takes the data: no box of the command refuses
            // them in the words it refuses a kind of data with.
            for (const Event& box : session.events(Event::Kind::Box)) {
                EXPECT_FALSE(
                    std::binary_search(kindRefusals_.begin(), kindRefusals_.end(), box.text))
                    << "the handler refuses " << DataStateName(state) << ": " << box.text;
            }
        }
        if (why) {
            const std::vector<Event> boxes = session.events(Event::Kind::Box);
            ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
            EXPECT_FALSE(boxes[0].caption.empty());
            EXPECT_EQ(boxes[0].caption, refusal.caption);
            EXPECT_EQ(boxes[0].text, why);
            EXPECT_TRUE(session.events(Event::Kind::Prompt).empty());
            EXPECT_TRUE(session.events(Event::Kind::Dialog).empty());
            EXPECT_TRUE(session.events(Event::Kind::OpenDialog).empty());
            EXPECT_TRUE(session.events(Event::Kind::SaveDialog).empty());
            EXPECT_EQ(FilesUnder(folder), before);
            refusedBefore_ = !HasFailure();
        }
        for (const auto& [path, bytes] : FilesUnder(folder)) {
            const auto old = before.find(path);
            if (old == before.end() || old->second != bytes) {
                EXPECT_EQ(WhyUnloadable(path, bytes), "") << path << " written";
            }
        }
        // The questions whose declined answer differs from the one given.
        int k = 0;
        for (const Event& e : session.transcript()) {
            if (IsQuestion(e)) {
                if (e.kind != Event::Kind::TextWindow && e.answer != platform::IdNo &&
                    e.answer != platform::IdCancel) {
                    declinable_.push_back(k);
                }
                ++k;
            }
        }
    }

    // Every prompt is captioned; a box that says the command cannot do what
    // it was asked for comes before any question (a command that asks must
    // act on the answers): one in the words of a refusal, or any box after
    // which the command returned having changed nothing; a Cancel ends the
    // command without a word; no box or prompt is shown twice in one command,
    // and no prompt offers a range no value lies in.
    void CheckWhatWasShown(bool acted, bool endsAtCancel, bool asksAgain) {
        const std::vector<Event> shown = session.transcript();
        const Event* question = nullptr;
        const Event* cancelled = nullptr;
        // After a No the command may return having done nothing, and say why.
        bool declined = false;
        const bool output = std::ranges::any_of(shown, IsOutput);
        std::map<std::tuple<Event::Kind, std::string, std::string>, int> times;
        for (const Event& e : shown) {
            const bool box = e.kind == Event::Kind::Box && e.buttons == platform::Buttons::Ok;
            if (cancelled && endsAtCancel && (box || IsQuestion(e))) {
                ADD_FAILURE() << "after Cancel at " << cancelled->caption << ": " << cancelled->text
                              << ", shown " << e.caption << ": " << e.text;
            }
            if (e.kind == Event::Kind::Prompt) {
                EXPECT_FALSE(e.caption.empty()) << "prompt " << e.text << " has no caption";
            }
            if (box || e.kind == Event::Kind::Prompt ||
                (e.kind == Event::Kind::Box && !asksAgain)) {
                const int n = ++times[{e.kind, e.caption, e.text}];
                EXPECT_EQ(n, 1) << (box                             ? "box "
                                    : e.kind == Event::Kind::Prompt ? "prompt "
                                                                    : "question ")
                                << e.caption << ": " << e.text << " shown again\n"
                                << session.transcriptText();
            }
            if (box) {
                EXPECT_FALSE(NamesAnEmptyRange(e.text)) << "a prompt no value can pass: " << e.text;
                const bool refusal =
                    std::binary_search(kindRefusals_.begin(), kindRefusals_.end(), e.text) ||
                    e.text.find("not implemented") != std::string::npos;
                EXPECT_FALSE(question && (refusal || (!acted && !output && !declined)))
                    << e.text << ", after " << question->caption << ": " << question->text
                    << (refusal ? "" : " (the command then returned having changed nothing)");
            } else if (IsQuestion(e)) {
                question = &e;
                if (e.answer == platform::IdCancel && !cancelled) {
                    cancelled = &e;
                }
                declined = declined || e.answer == platform::IdNo;
            }
        }
    }

    std::vector<int> declinable_;

  private:
    // A Run or Fit leaves its parameters in the data folder's temporary
    // parameter file, which the next load offers to restore: each command
    // finds the data as a first load leaves them.
    void ForgetPreviousAnalysis() {
        std::error_code error;
        for (const auto& file :
             std::filesystem::directory_iterator(session.programFolder() + "/data", error)) {
            if (file.path().filename().string().starts_with("~tmppars")) {
                std::filesystem::remove(file.path(), error);
            }
        }
    }
    bool refusedBefore_ = false;
    const std::vector<std::string> kindRefusals_ = DataKindRefusalWords();
};

TEST_P(EveryKind, CommandsActOrRefuseInOneBoxAndWriteNoUnloadableFile) {
    const auto [state, group] = GetParam();
    const std::vector<int> ids = CommandGroups()[group];
    for (const int id : ids) {
        SCOPED_TRACE("command " + std::to_string(id));
        ASSERT_NO_FATAL_FAILURE(Check(id, state));
        // Each question declined in turn, the ones before taken as offered
        // (one whose offer was No or Cancel has been declined already).
        const bool answered =
            std::ranges::find(kComputesOnTheAnswers, id) == std::end(kComputesOnTheAnswers);
        const std::vector<int> declinable = declinable_;
        for (const int k : declinable) {
            if (!answered || k >= kQuestionsAnswered) {
                break;
            }
            SCOPED_TRACE("question " + std::to_string(k + 1) + " declined");
            ASSERT_NO_FATAL_FAILURE(Check(id, state, k));
        }
    }
}

std::vector<std::tuple<DataState, std::size_t>> EveryKindWithEveryGroup() {
    std::vector<std::tuple<DataState, std::size_t>> cases;
    const std::size_t groups = CommandGroups().size();
    for (DataState state : kEveryKind) {
        for (std::size_t group = 0; group < groups; ++group) {
            cases.emplace_back(state, group);
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(StartedProgram, EveryKind, ::testing::ValuesIn(EveryKindWithEveryGroup()),
                         [](const auto& info) {
                             const std::vector<int> ids = CommandGroups()[std::get<1>(info.param)];
                             return DataStateTestName(std::get<0>(info.param)) + "Commands" +
                                    std::to_string(ids.front()) + "To" + std::to_string(ids.back());
                         });

}  // namespace
