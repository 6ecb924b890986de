// Every command of the command table, issued from the program's start-up
// with each kind of data loaded (or nothing), either acts or refuses in one
// box captioned with it, as its row's kinds say, before it asks or writes
// anything; no command writes a file the program cannot load again.
// Its first questions are answered as a user who takes what is offered: none
// is followed by a refusal, no box shows twice, every prompt is captioned.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "app/commands/cannot_act.h"
#include "app/commands/loaded_data_kind.h"
#include "app/data_states_fixture.h"
#include "app/window/command_data_kinds.h"
#include "app/window/command_table.h"
#include "data/data_set.h"
#include "data/dls_file.h"
#include "data/scan_file.h"
#include "numerics/arrays.h"
#include "state/preference_settings.h"
#include "tests/support/file_lines.h"

namespace {

using platform::headless::Event;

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
    }
    // Loads the kind, issues the command and checks that it acted or refused
    // in one box, and wrote no file the program cannot load again.
    void Check(int id, DataState state) {
        // A refused command changed nothing: the data are loaded as before.
        if (refusedBefore_) {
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
            session.answerAsOffered();
        }
        try {
            Run(id);
        } catch (const platform::headless::UnansweredQuestion&) {
            // The command asked: it acts.
            EXPECT_FALSE(why) << session.transcriptText();
        }
        session.dropPendingAnswers();
        CheckWhatWasShown();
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
    }

    // Every prompt is captioned; a box that says the command cannot do what
    // it was asked for comes before any question (a command that asks must
    // act on the answers); no box is shown twice in one command.
    void CheckWhatWasShown() {
        const std::vector<Event> shown = session.transcript();
        const Event* question = nullptr;
        std::map<std::pair<std::string, std::string>, int> boxes;
        for (const Event& e : shown) {
            if (e.kind == Event::Kind::Prompt) {
                EXPECT_FALSE(e.caption.empty()) << "prompt " << e.text << " has no caption";
            }
            if (e.kind == Event::Kind::Box && e.buttons == platform::Buttons::Ok) {
                const bool refusal =
                    std::binary_search(kindRefusals_.begin(), kindRefusals_.end(), e.text) ||
                    e.text.find("not implemented") != std::string::npos;
                EXPECT_FALSE(refusal && question)
                    << e.text << ", after " << question->caption << ": " << question->text;
                const int times = ++boxes[{e.caption, e.text}];
                EXPECT_EQ(times, 1) << "box " << e.caption << ": " << e.text << " shown again";
            } else if (IsQuestion(e)) {
                question = &e;
            }
        }
    }

  private:
    static bool IsQuestion(const Event& e) {
        switch (e.kind) {
            case Event::Kind::Box:
                return e.buttons != platform::Buttons::Ok;
            case Event::Kind::Prompt:
            case Event::Kind::Dialog:
            case Event::Kind::OpenDialog:
            case Event::Kind::SaveDialog:
            case Event::Kind::TextWindow:
                return true;
            default:
                return false;
        }
    }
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
