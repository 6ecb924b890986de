// The analysis saved beside the data is there for the next start of the
// program. Restored there, it fits the points the Run that saved it fitted:
// the saved fitting limit lies just below a radius of the scans (as a dragged
// limit does), and the restored Run fits the same points of every scan with
// the same rmsd, for every kind of scans, by "load previous analysis?" and by
// a drop. A Fit of another kind of data beside it (the same scans loaded in
// another mode share the file's name) replaces it only on the user's word.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/commands/loaded_data_kind.h"
#include "app/data_states_fixture.h"
#include "app/dialogs/params_dialog.h"
#include "app/startup_state_kept.h"
#include "app/window_messages.h"
#include "app/wiring/txla_app.h"
#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/file_list.h"
#include "fitting/model_params_transfer.h"
#include "fitting/tmp_params_file.h"
#include "platform/headless/headless.h"
#include "platform/system.h"
#include "plot/main_plots.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "tests/support/run_fit_scenario.h"

// Named, so that its file-local names stay apart from those of the test
// files built with it in one unit.
namespace saved_analysis_across_starts_test {

namespace fs = std::filesystem;

// One start of the program as `main` makes it, in a session of its own; the
// program's state is given back as the start found it when it ends, so that
// the next start is a fresh process's.
class ProgramStart {
  public:
    ProgramStart() {
        std::ofstream(session.programFolder() + "/corvane") << "sibling";
        SetProgramFolder(platform::programFolder());
        app_.InitMainWindow();
        app_.MainWindow()->SetupWindow();
        // The help messages of a first start are switched off, as a user
        // who has seen them has them.
        bWizardMessages = 0;
        session.clearTranscript();
    }
    ~ProgramStart() {
        runfittest::FreeRunArrays();
        DeleteDataPlots();
        FreeDataSet();
        FreeFileList();
    }
    ProgramStart(const ProgramStart&) = delete;
    ProgramStart& operator=(const ProgramStart&) = delete;

    TXLAWindow& Main() { return *app_.MainWindow(); }
    void Run(int id) { windowmessages::PostCode(session, Main(), platform::Msg::Command, id); }

    // The state's scans (five, written into the folder) loaded with their
    // load command; the previous analysis, when the load offers one, is
    // taken or declined.
    void Load(const std::string& folder, DataState state, bool restore, bool offered = true) {
        std::vector<std::string> paths;
        const char type = state == DataState::Fluorescence ? 'F' : 'R';
        for (const std::string& name : WriteSigmoidScans(folder, 5, type)) {
            paths.push_back(folder + name);
        }
        bCheckTimeStamps = 0;
        session.choose(paths);
        if (state != DataState::Equilibrium) {
            session.enterShown();
        }
        if (offered && fs::exists(folder + "~tmppars.ra1")) {
            session.answer(restore ? platform::IdYes : platform::IdNo, "load previous analysis?");
        }
        Run(state == DataState::Electrophoresis ? 290
            : state == DataState::Equilibrium   ? 515
                                                : 200);
        ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        ASSERT_EQ(nScans, 5) << session.transcriptText();
        ASSERT_EQ(LoadedDataKind(), KindOf(state));
    }

    // The file dropped on the window, the switch to it taken.
    void Drop(const std::string& path) {
        session.answer(platform::IdYes, "switch to parameter file");
        windowmessages::PostDrop(session, Main(), {path});
        ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    }

  private:
    StartupStateKept kept_;

  public:
    platform::headless::Session session;

  private:
    TXLAApp app_;
};

// A folder of the test's own that outlives each start, removed at the end.
struct DataFolder {
    DataFolder() {
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        path = (fs::temp_directory_path() /
                ("velmor_restored_" + std::to_string(::getpid()) + "_" + name))
                   .string() +
               "/";
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~DataFolder() {
        std::error_code error;
        fs::remove_all(path, error);
    }
    std::string path;
};

// What a Run fitted: the points of every scan and the rmsd over them.
struct Fitted {
    std::vector<int> first, last;
    float rmsd = 0;
    float points = 0;

    static Fitted Now() {
        Fitted f;
        for (int i = 1; i <= nScans; ++i) {
            f.first.push_back(piFitFirst[i]);
            f.last.push_back(piFitLast[i]);
        }
        f.rmsd = FitControl.fRmsd;
        f.points = FitControl.fRmsdPoints;
        return f;
    }
};

// The float "%f" gives back for a value, as files of six decimals held it.
float SixDecimals(float value) {
    char text[64];
    std::snprintf(text, sizeof text, "%f", value);
    return std::strtof(text, nullptr);
}

struct RestoreCase {
    const char* what;
    DataState state;
    bool cOfS;  // c(s) with a meniscus of more than six decimals
    bool byDrop;
};

constexpr RestoreCase kRestoreCases[] = {
    {"velocity scans, load previous analysis", DataState::Velocity, false, false},
    {"velocity scans, the file dropped", DataState::Velocity, false, true},
    {"equilibrium scans", DataState::Equilibrium, false, false},
    {"fluorescence scans", DataState::Fluorescence, false, false},
    {"electrophoresis scans", DataState::Electrophoresis, false, false},
    {"velocity scans, c(s) with its meniscus", DataState::Velocity, true, false},
};

TEST(RestoredAnalysis, FitsThePointsAndGivesTheRmsdOfTheRunThatSavedIt) {
    for (const RestoreCase& c : kRestoreCases) {
        SCOPED_TRACE(c.what);
        DataFolder folder;
        float limit = 0, meniscus = 0;
        Fitted saved;
        {
            ProgramStart program;
            ASSERT_NO_FATAL_FAILURE(program.Load(folder.path, c.state, false));
            if (c.cOfS) {
                program.Run(275);
                ASSERT_EQ(bModelContinuousInS, 1);
                program.session.dialog(
                    [](platform::Transfer& record) { runfittest::EnterCofS(record); });
                program.Run(212);
                ASSERT_EQ(bParamsDialogAccepted, 1);
                // A meniscus that six decimals would move.
                Meniscus.fValue = 5.95123456f;
                CollectModelParams();
                ASSERT_NE(SixDecimals(Meniscus.fValue), Meniscus.fValue);
            }
            // The right limit just below a radius of the scans inside the
            // window (the electrophoresis column ends at 6.4 cm), the float
            // below it, where six decimals would read it back at that radius
            // and take the point in (7.02999973 cm written "7.030000").
            int point = piFitLast[1];
            while (point > piFitFirst[1] &&
                   (ppRadius[1][point] > Bottom.fValue - 0.02f ||
                    SixDecimals(std::nextafter(ppRadius[1][point], 0.0f)) < ppRadius[1][point])) {
                --point;
            }
            ASSERT_GT(point, piFitFirst[1] + 10);
            limit = FitRightLim = std::nextafter(ppRadius[1][point], 0.0f);
            ApplyRightFitLimit();
            ASSERT_EQ(FitRightLim, limit);
            for (int i = 1; i <= nScans; ++i) {
                ASSERT_EQ(piFitLast[i], point - 1) << "scan " << i;
            }
            meniscus = Meniscus.fValue;
            program.Run(213);
            saved = Fitted::Now();
            ASSERT_GT(saved.rmsd, 0.0f) << program.session.transcriptText();
            ASSERT_EQ(saved.points,
                      static_cast<float>(nScans * (saved.last[0] - saved.first[0] + 1)));
            // Saved as a Fit saves its result.
            ASSERT_TRUE(TmpSaveBestParams(&program.Main(), false));
        }
        ProgramStart program;
        ASSERT_NO_FATAL_FAILURE(program.Load(folder.path, c.state, !c.byDrop));
        if (c.byDrop) {
            ASSERT_NO_FATAL_FAILURE(program.Drop(szTmpParamsPath));
        }
        EXPECT_EQ(FitRightLim, limit);
        EXPECT_EQ(Meniscus.fValue, meniscus);
        EXPECT_EQ(bModelContinuousInS, c.cOfS ? 1 : 0);
        program.Run(213);
        const Fitted restored = Fitted::Now();
        EXPECT_EQ(restored.first, saved.first);
        EXPECT_EQ(restored.last, saved.last);
        EXPECT_EQ(restored.points, saved.points);
        EXPECT_EQ(restored.rmsd, saved.rmsd);
    }
}

// The question before another kind's file is replaced, and how often it was
// asked.
struct ReplaceQuestion {
    static std::vector<std::string> Asked(const platform::headless::Session& session) {
        std::vector<std::string> asked;
        for (const auto& e : session.events(platform::headless::Event::Kind::Box)) {
            if (e.text.find("holds the analysis saved with") != std::string::npos) {
                asked.push_back(e.text);
            }
        }
        return asked;
    }
};

std::string FileText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// One kind's analysis saved for the next start, then scans of the same
// files loaded as the other kind and fitted: the Fit asks once, naming the
// file and both kinds, however often it writes its parameters; on No the file
// stays as it was and the next load of the first kind offers its analysis; on
// Yes (asked again at a later Fit) the file holds the fitted kind's analysis.
// The velocity Fit iterates on the start model's floated species; the
// electrophoresis Fit has nothing floated and writes once.
TEST(SavedAnalysisOfAnotherKind, IsReplacedByAFitOnlyOnTheUsersWord) {
    const struct {
        DataState saved, fitted;
        const char* kindLine;  // the last line of a file of the fitted kind
    } cases[] = {{DataState::Velocity, DataState::Electrophoresis, "\n16.000000\n"},
                 {DataState::Electrophoresis, DataState::Velocity, "\n1.000000\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(DataStateName(c.saved)) + " saved, " + DataStateName(c.fitted) +
                     " fitted");
        DataFolder folder;
        const std::string file = folder.path + "~tmppars.ra1";
        std::string savedFile;
        float savedLimit = 0;
        {
            ProgramStart program;
            ASSERT_NO_FATAL_FAILURE(program.Load(folder.path, c.saved, false));
            FitRightLim = 6.3f;
            ApplyRightFitLimit();
            savedLimit = FitRightLim;
            ASSERT_TRUE(TmpSaveBestParams(&program.Main(), false));
            savedFile = FileText(file);
        }
        for (const platform::Answer answer : {platform::IdNo, platform::IdYes}) {
            const bool replaced = answer == platform::IdYes;
            SCOPED_TRACE(replaced ? "Yes" : "No");
            {
                ProgramStart program;
                ASSERT_NO_FATAL_FAILURE(program.Load(folder.path, c.fitted, false, false));
                ASSERT_EQ(FitControl.bSaveTmpParams, 1);
                program.session.clearTranscript();
                program.session.answer(answer, "holds the analysis saved with");
                program.Run(215);
                EXPECT_EQ(program.session.pendingAnswers(), 0u) << program.session.transcriptText();
                const std::vector<std::string> asked = ReplaceQuestion::Asked(program.session);
                ASSERT_EQ(asked.size(), 1u) << program.session.transcriptText();
                EXPECT_EQ(asked[0], file + " holds the analysis saved with " +
                                        DataKindName(KindOf(c.saved)) +
                                        ".\nReplace it with the analysis of the " +
                                        DataKindName(KindOf(c.fitted)) + " loaded?");
                const std::string after = FileText(file);
                if (!replaced) {
                    EXPECT_EQ(after, savedFile);
                } else {
                    EXPECT_TRUE(after.ends_with(c.kindLine)) << DataStateName(c.fitted);
                }
            }
            if (!replaced) {
                // The next start with the first kind is offered its analysis.
                ProgramStart program;
                ASSERT_NO_FATAL_FAILURE(program.Load(folder.path, c.saved, true));
                EXPECT_EQ(FitRightLim, savedLimit);
            }
        }
    }
}

// A fit writes the file at every best vertex of its simplex: beside another
// kind's saved analysis such a write asks nothing (the Fit under way never
// waits at a question; the Fit asks before it begins, above) and keeps the
// file byte-equal.
TEST(SavedAnalysisOfAnotherKind, IsKeptWithoutAQuestionByAFitsInterimWrite) {
    DataFolder folder;
    const std::string file = folder.path + "~tmppars.ra1";
    std::string savedFile;
    {
        ProgramStart program;
        ASSERT_NO_FATAL_FAILURE(program.Load(folder.path, DataState::Electrophoresis, false));
        ASSERT_TRUE(TmpSaveBestParams(&program.Main(), false));
        savedFile = FileText(file);
    }
    ProgramStart program;
    ASSERT_NO_FATAL_FAILURE(program.Load(folder.path, DataState::Velocity, false, false));
    program.session.clearTranscript();
    EXPECT_FALSE(TmpSaveBestParams(&program.Main(), true));
    EXPECT_TRUE(program.session.events(platform::headless::Event::Kind::Box).empty())
        << program.session.transcriptText();
    EXPECT_EQ(FileText(file), savedFile);
}

}  // namespace saved_analysis_across_starts_test
