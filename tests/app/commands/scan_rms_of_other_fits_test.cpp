// Fits made outside Run and Fit, from the program's start-up with sigmoid
// scans loaded: the second-moment calculators' step boundaries (462, 545)
// and the direct boundary model from g(s*) (533) write "ScanRms.dat" beside
// the data, each scan's rms of data minus fit inside its fitting window, as
// a Run's fits do.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/sigmoid_scans_at_startup.h"
#include "data/data_set.h"
#include "plot/main_plots.h"
#include "tests/support/gs_boundary_data.h"
#include "tests/support/model_globals_guard.h"

namespace {

struct OtherFit {
    const char* name;
    int command;
};

class ScanRmsOfOtherFits : public SigmoidScansAtStartup,
                           public ::testing::WithParamInterface<OtherFit> {
  protected:
    modeltest::ModelGlobalsGuard modelGuard;
};

TEST_P(ScanRmsOfOtherFits, IsWrittenWithTheFitsOfTheCommand) {
    LoadScans();
    // Help messages are off, so that the commands meet only the questions scripted here.
    bWizardMessages = 0;
    const std::string rmsFile = szDataFolder + "ScanRms.dat";
    // A file left from before must not pass for one written by the command.
    std::filesystem::remove(rmsFile);
    // Only this command is given a g(s*) file to choose; the answer is queued before the command
    // runs, and one left unused would fail the pendingAnswers check.
    if (GetParam().command == 533) {
        const std::string gs = session.programFolder() + "/gs.dat";
        gs_boundary::GsTable(gs_boundary::SingleSliceAt5S).Write(gs);
        session.choose({gs});
    }
    Run(GetParam().command);
    ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    ASSERT_EQ(CurrentPlots.bFitCurvesValid, 1) << session.transcriptText();
    std::ifstream in(rmsFile);
    ASSERT_TRUE(in) << rmsFile;
    std::vector<std::pair<std::string, double>> rows;
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string path;
        double rms = 0;
        // Extraction stops at white space, so the data folder's path must hold none.
        fields >> path >> rms;
        rows.emplace_back(path, rms);
    }
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(nScans));
    for (int p = 1; p <= nScans; ++p) {
        // Rows follow the scan order, not the load order: row p - 1, counted from 0, belongs to
        // scan piScanOrder[p], counted from 1.
        const int s = piScanOrder[p];
        double sum = 0;
        int count = 0;
        // Both limits belong to the window: points 10 to 14 would count as 5.
        for (int k = piFitFirst[s]; k <= piFitLast[s]; ++k) {
            const double d = double(ppData[s][k]) - ppFit[s][k];
            sum += d * d;
            ++count;
        }
        ASSERT_GT(count, 0);
        const double rms = std::sqrt(sum / count);
        EXPECT_EQ(rows[p - 1].first, szDataFolder + ppFileNames[s]);
        // For an rms of 0.01 the tolerance is 1.01e-7.
        EXPECT_NEAR(rows[p - 1].second, rms, 1e-5 * rms + 1e-9) << ppFileNames[s];
        // A fit equal to the data would give 0 on both sides and pass the comparison above without
        // testing anything.
        EXPECT_GT(rms, 0) << "the fits differ from the data";
    }
}

INSTANTIATE_TEST_SUITE_P(StartedProgram, ScanRmsOfOtherFits,
                         ::testing::Values(OtherFit{"SecondMoment", 462},
                                           OtherFit{"DifferentialSecondMoment", 545},
                                           OtherFit{"BoundaryModelFromGs", 533}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
