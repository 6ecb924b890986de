// A c(v) Run on electrophoresis scans, from the program's start-up, computes
// its kernels on the Lamm workers (two, as the program starts). A numerical
// failure made while they solve, at the window thread's first look at its
// queue (its poll for a key after the first worker started) and at looks a
// third and two thirds into the Run's course, is kept until every worker has
// ended: it is said in exactly one box, no flag of a Run under way stays
// set, and the next Run, on workers that all took a new job, computes the fits
// a Run computed before the failures, bit for bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/dialogs/params_dialog.h"
#include "app/run_at_startup_fixture.h"
#include "app/sigmoid_scans.h"
#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/scan_format.h"
#include "distributions/distribution_state.h"
#include "distributions/grid_arrays.h"
#include "distributions/work_blocks.h"
#include "state/model_flags.h"
#include "state/preference_settings.h"
#include "tests/app/failed_command_checks.h"

namespace {

using failedcommand::FailureAtQueueLook;
using failedcommand::SaidBoxes;
using failedcommand::UnderWayFlags;

class FailedDriftKernels : public RunAtStartupFixture {
  protected:
    void SetUp() override {
        RunAtStartupFixture::SetUp();
        const std::string folder = session.programFolder() + "/data/";
        std::filesystem::create_directories(folder);
        std::vector<std::string> paths;
        for (const std::string& name : WriteSigmoidScans(folder, 6)) {
            paths.push_back(folder + name);
        }
        session.choose(paths).enter("1");
        Command(290);
        ASSERT_EQ(bAltScanFormat, 1) << session.transcriptText();
        Command(513);
        ASSERT_EQ(bModelContiV, 1) << session.transcriptText();
        session.dialog([](platform::Transfer& record) {
            ParamsText(record, 406) = "0.5";
            ParamsText(record, 407) = "5";
            ParamsText(record, 405) = "20";
            ParamsText(record, 420) = "20";
        });
        Command(212);
        ASSERT_EQ(bParamsDialogAccepted, 1) << session.transcriptText();
        session.clearTranscript();
    }
    void TearDown() override {
        bAltScanFormat = 0;
        RunAtStartupFixture::TearDown();
    }

    // The fits of every scan.
    static std::vector<float> Fits() {
        std::vector<float> fits;
        for (int s = 1; s <= nScans; ++s) {
            fits.insert(fits.end(), ppFit[s] + 1, ppFit[s] + pnPoints[s] + 1);
        }
        return fits;
    }
};

TEST_F(FailedDriftKernels, AFailureWhileTheWorkersSolveIsSaidOnceAfterTheyEnded) {
    ASSERT_GE(nLammThreads, 2);
    int looks = 0;
    {
        const FailureAtQueueLook counting(session, 0);
        Command(213);
        looks = counting.Looks();
    }
    ASSERT_TRUE(SaidBoxes(session).empty()) << session.transcriptText();
    ASSERT_GT(looks, 0);
    const std::vector<float> fitsBefore = Fits();
    ASSERT_FALSE(fitsBefore.empty());
    // The fits hold the boundaries of the scans.
    EXPECT_GT(*std::max_element(fitsBefore.begin(), fitsBefore.end()), 0.8f);

    std::vector<int> points = {1, std::max(1, looks / 3), std::max(1, 2 * looks / 3)};
    points.erase(std::unique(points.begin(), points.end()), points.end());
    for (const int point : points) {
        SCOPED_TRACE("failure at look " + std::to_string(point) + " of " + std::to_string(looks));
        const std::vector<std::vector<unsigned char>> records = failedcommand::StartupRecordBytes();
        const std::vector<int> flags = UnderWayFlags(window());
        session.clearTranscript();
        const FailureAtQueueLook failure(session, point);
        Command(213);
        ASSERT_TRUE(failure.Made()) << session.transcriptText();
        const std::vector<platform::headless::Event> said = SaidBoxes(session);
        ASSERT_EQ(said.size(), 1u) << session.transcriptText();
        EXPECT_EQ(said[0].text.rfind(FailureAtQueueLook::Text(point), 0), 0u) << said[0].text;
        EXPECT_EQ(failedcommand::ChangedRecords(records), std::vector<std::size_t>{});
        EXPECT_EQ(UnderWayFlags(window()), flags);
        // The kernel block of the failed Run, part of it never computed, is
        // released with the result put back: no later Run takes it for
        // computed kernels.
        EXPECT_EQ(ContiKernel, nullptr);
    }
    session.clearTranscript();
    Command(213);
    EXPECT_TRUE(SaidBoxes(session).empty()) << session.transcriptText();
    EXPECT_TRUE(Fits() == fitsBefore);
}

// A grid of 40 points from 0.5 to 30 um/s with D 1e-7 cm^2/s: the point
// near 2 um/s collapses to steps of 1e-14 s within its first ten seconds, and
// the fast points give up their steps. On one worker the points are solved
// in turn and the collapse fails its point; on several, the workers are in
// the midst of their points when another's fails, and they see the stop
// there. The Run ends with one failure said, no flag of a Run under way
// left, and workers that take the next Run's points as before.
TEST_F(FailedDriftKernels, AFailedPointEndsEveryWorkerAndIsSaidOnce) {
    const std::vector<float> fitsBefore = [this] {
        Command(213);
        return Fits();
    }();
    ASSERT_TRUE(SaidBoxes(session).empty()) << session.transcriptText();
    for (const int workers : {1, 3, 8}) {
        SCOPED_TRACE(std::to_string(workers) + " workers");
        session.answer(platform::IdYes, "Use Multiple Threads?")
            .enter("1")
            .enter(std::to_string(workers))
            .answer(platform::IdNo, "save as default setting?");
        Command(648);
        ASSERT_EQ(nLammThreads, workers);
        session.dialog([](platform::Transfer& record) {
            ParamsText(record, 405) = "40";
            ParamsText(record, 407) = "30";
            ParamsText(record, 420) = "1";
        });
        Command(212);
        ASSERT_EQ(bParamsDialogAccepted, 1) << session.transcriptText();
        const std::vector<int> flags = UnderWayFlags(window());
        session.clearTranscript();
        Command(213);
        const std::vector<platform::headless::Event> said = SaidBoxes(session);
        ASSERT_EQ(said.size(), 1u) << session.transcriptText();
        EXPECT_EQ(said[0].caption, "DISCRETIZATION ERROR");
        EXPECT_EQ(UnderWayFlags(window()), flags);

        session.dialog([](platform::Transfer& record) {
            ParamsText(record, 405) = "20";
            ParamsText(record, 407) = "5";
            ParamsText(record, 420) = "20";
        });
        Command(212);
        session.clearTranscript();
        Command(213);
        EXPECT_TRUE(SaidBoxes(session).empty()) << session.transcriptText();
        EXPECT_TRUE(Fits() == fitsBefore);
    }
}

}  // namespace
