// Load Raw Multi-Speed Data (949) from the program's start-up, cancelled at
// one of its questions after data of each kind were loaded and run: the set
// loaded before comes back with the fits shown with it, and no file
// changes, neither the list the user keeps beside the multi-speed scans nor
// the program's own records (the last data folder among them).
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "app/data_states_fixture.h"
#include "app/window/program_paths.h"
#include "data/data_set.h"
#include "plot/main_plots.h"
#include "state/model_params.h"
#include "tests/app/failed_command_checks.h"

namespace {

using platform::IdNo;

// The question the user cancels.
enum class CancelAt { Rotor, StretchModulus, StepThenRotor };

const char* NameOf(CancelAt at) {
    switch (at) {
        case CancelAt::Rotor:
            return "AtTheRotor";
        case CancelAt::StretchModulus:
            return "AtTheStretchModulus";
        case CancelAt::StepThenRotor:
            return "AtTheStepThenTheRotor";
    }
    return "";
}

// What the window shows of the set and its fits.
struct ShownSet {
    std::vector<std::string> names;
    std::vector<std::vector<float>> fits;
    int fitCurvesValid = 0;
    int soleFittedRecord = 0;
    int worstScan = 0;
    float rmsd = 0;

    static ShownSet Now() {
        ShownSet shown;
        for (int i = 1; i <= nScans; ++i) {
            shown.names.push_back(ppFileNames[i]);
            shown.fits.emplace_back(ppFit[i] + 1, ppFit[i] + pnPoints[i] + 1);
        }
        shown.fitCurvesValid = CurrentPlots.bFitCurvesValid;
        shown.soleFittedRecord = CurrentPlots.iSoleFittedRecord;
        shown.worstScan = iWorstRmsScan;
        shown.rmsd = FitControl.fRmsd;
        return shown;
    }
    bool operator==(const ShownSet&) const = default;
};

class MultiSpeedLoadCancelled
    : public DataStatesFixture,
      public ::testing::WithParamInterface<std::tuple<DataState, CancelAt>> {};

TEST_P(MultiSpeedLoadCancelled, KeepsEveryFileAndTheFitsShown) {
    const auto [state, at] = GetParam();
    ASSERT_NO_FATAL_FAILURE(Load(state));
    if (state != DataState::Nothing) {
        Run(213);
        session.clearTranscript();
    }
    if (state == DataState::Velocity) {
        ASSERT_EQ(CurrentPlots.bFitCurvesValid, 1) << "the Run shows fits to keep";
    }
    const ShownSet before = ShownSet::Now();

    // Scans of another run in a folder of their own, beside the list the
    // user keeps there.
    const std::string other = session.programFolder() + "/multispeed/";
    std::filesystem::create_directories(other);
    std::vector<std::string> paths;
    for (const std::string& name : WriteSigmoidScans(other, 3)) {
        paths.push_back(other + name);
    }
    WriteFile(other + "list.ra1", "newformat n=1\n/kept\nx.ra1\n");
    ASSERT_EQ(WithTrailingSeparator(szSettingsFolder).rfind(session.programFolder(), 0), 0u);
    const std::map<std::string, std::string> files =
        failedcommand::FilesBelow(session.programFolder());

    session.choose(paths);
    if (at == CancelAt::StepThenRotor) {
        session.cancel();
    } else {
        session.enter("1");
    }
    session.answer(IdNo,
                   "Attention: no time stamp information available - enter manually (version# "
                   ">= 6)?");
    if (at == CancelAt::StretchModulus) {
        session.enter("0");
    }
    session.cancel();
    Run(949);
    EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    EXPECT_TRUE(session.shownBox("the multi-speed scans were not loaded"))
        << session.transcriptText();

    EXPECT_EQ(
        failedcommand::ChangedFiles(files, failedcommand::FilesBelow(session.programFolder())),
        std::vector<std::string>{});
    EXPECT_TRUE(ShownSet::Now() == before) << "the set or its fits shown changed";
    ASSERT_TRUE(session.window().paint(Main()));
}

INSTANTIATE_TEST_SUITE_P(
    KindsAndQuestions, MultiSpeedLoadCancelled,
    ::testing::Combine(::testing::Values(DataState::Nothing, DataState::Velocity,
                                         DataState::Equilibrium, DataState::LightScattering,
                                         DataState::Fluorescence, DataState::Electrophoresis),
                       ::testing::Values(CancelAt::Rotor, CancelAt::StretchModulus,
                                         CancelAt::StepThenRotor)),
    [](const auto& info) {
        return DataStateTestName(std::get<0>(info.param)) + NameOf(std::get<1>(info.param));
    });

}  // namespace
