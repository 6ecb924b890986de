// Data tools used on linearized data (nonlinear detection on at power 0.8,
// baseline 0.05, the linearized version shown): the next Run keeps each
// change in both versions, and the noise fitted with the option on is still
// there after the Run.
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <functional>
#include <vector>

#include "data/common_grid.h"
#include "data/noise_subtraction.h"
#include "data/scan_editing.h"
#include "data/scan_repair.h"
#include "fitting/discrete_simulation.h"
#include "fitting/nonlinear_detection.h"
#include "state/nonlinear_detection.h"
#include "tests/fitting/detection_hooks.h"
#include "tests/fitting/fit_driver_fixture.h"

namespace {

// Runs the simulation on linearized data, changes what is shown or stored, runs again and checks
// what survived. Both tests start from RunOnLinearizedData, which makes eight scans with a known
// pattern and does the first run with the option on. The results are then read from shared
// globals: pTINoise for the fitted noise, ppData for the version shown and
// NonlinearDetectionCopies for the measured one. The detection hooks have to be installed before
// the first run, because the simulation reaches the transform through them.
constexpr double kPower = 0.8, kBaseline = 0.05;

using Values = std::vector<std::vector<float>>;

// Copies the 1-based scan arrays into vectors with the same indexing. Row 0 stays empty and
// element 0 of each scan is a padding zero, so a scan of 3 points gives 4 elements and two
// snapshots can be compared directly.
Values Rows(const std::vector<float*>& arrays) {
    Values rows(nScans + 1);
    for (int i = 1; i <= nScans; ++i) {
        rows[i].assign(pnPoints[i] + 1, 0.0f);
        std::copy(arrays[i] + 1, arrays[i] + pnPoints[i] + 1, rows[i].begin() + 1);
    }
    return rows;
}

// A sine of amplitude 0.02 and period 0.3 cm: zero at r = 6, and 0.02 at r = 6.075, a quarter
// period on.
double TIPattern(double r) {
    return 0.02 * std::sin(2 * M_PI * (r - 6) / 0.3);
}

class DetectionDataToolsTest : public fittest::FitDriverFixture {
  protected:
    void SetUp() override {
        FitDriverFixture::SetUp();
        detectiontest::InstallDetectionHooks();
        NonlinearDetectionCopies = NonlinearDetectionCopiesRecord{};
    }
    void TearDown() override {
        NonlinearDetectionState.bNonlinearDetection = 0;
        FitDriverFixture::TearDown();
        NonlinearDetectionCopies = NonlinearDetectionCopiesRecord{};
    }

    // Eight scans with a time-invariant pattern, the option on and the
    // linearized data shown, run once with the time-invariant noise fitted.
    void RunOnLinearizedData() {
        Run run;
        for (int i = 1; i <= 8; ++i) {
            run.times.push_back(600.0 * i);
        }
        run.added = [](int, double r) { return TIPattern(r); };
        MakeTruth(run);
        NonlinearDetectionStateRecord& n = NonlinearDetectionState;
        // The whole record is reset before the fields are set, so nothing left by an earlier case
        // of the loop carries over.
        n = NonlinearDetectionStateRecord{};
        n.bNonlinearDetection = 1;
        n.fNLDPower = static_cast<float>(kPower);
        n.fNLDBaseline = static_cast<float>(kBaseline);
        n.bShowTransformed = 1;
        FitControl.bFitTINoise = 1;
        CollectModelParams();
        RunDiscreteSed(nullptr);
    }

    // Takes magnitudes, since the pattern swings to both signs. An empty grid gives 0, which fails
    // the 0.005 threshold, a quarter of the pattern's amplitude.
    static double LargestNoise() {
        double largest = 0;
        for (int k = 1; k <= nGridPoints; ++k) {
            largest = std::max(largest, std::fabs(static_cast<double>(pTINoise[k])));
        }
        return largest;
    }
};

TEST_F(DetectionDataToolsTest, TheNoiseFittedWithTheOptionOnOutlastsTheRun) {
    RunOnLinearizedData();
    EXPECT_GT(LargestNoise(), 0.005) << "the fitted pattern is kept after the run";
    // Shown as measured after the run, the noise stays all the same.
    NonlinearDetectionState.bShowTransformed = 0;
    RunDiscreteSed(nullptr);
    EXPECT_GT(LargestNoise(), 0.005);
    EXPECT_EQ(NonlinearDetectionCopies.bTransformedShown, 0);
}

struct ToolCase {
    const char* name;
    std::function<void()> use;
};

TEST_F(DetectionDataToolsTest, ARunKeepsEveryToolsChangeInBothVersions) {
    const ToolCase cases[] = {
        {"data scaled", [] { ScaleOrAddNoise(0, 1.5f); }},
        {"data multiplied", [] { InvertRawData(0.9f); }},
        {"offsets aligned", [] { AlignInterferenceOffsets(0.02f, 6.5f); }},
        {"time-invariant noise subtracted", [] { SubtractTINoise(); }},
        {"region excluded", [] { ExcludeRegion(6.5f, 6.6f); }},
    };
    for (const ToolCase& c : cases) {
        SCOPED_TRACE(c.name);
        RunOnLinearizedData();
        // A deep copy, needed because the tools edit ppData in place.
        const Values before = Rows(ppData);
        c.use();
        const Values changed = Rows(ppData);
        // Without this check a tool that did nothing would pass the comparisons below.
        ASSERT_NE(changed, before) << "the tool changed the data";
        RunDiscreteSed(nullptr);
        ASSERT_EQ(NonlinearDetectionCopies.bTransformedShown, 1);
        const Values shown = Rows(ppData);
        // A reference to the live copies, not a snapshot, so it has to be read before the data set
        // is freed.
        const Values& measured = NonlinearDetectionCopies.ppNLDData;
        ASSERT_EQ(shown.size(), changed.size());
        for (int i = 1; i <= nScans; ++i) {
            ASSERT_EQ(shown[i].size(), changed[i].size());
            ASSERT_EQ(measured[i].size(), changed[i].size());
            // Starts at 1 to skip the padding element.
            for (std::size_t j = 1; j < changed[i].size(); ++j) {
                const double want = changed[i][j];
                // Relative tolerance with a small absolute floor for values near zero: a want of
                // 0.5 allows 5.1e-6.
                ASSERT_NEAR(shown[i][j], want, 1e-5 * std::fabs(want) + 1e-7)
                    << "scan " << i << " point " << j;
                // The measured version must be the inverse transform of the edited value, which
                // shows that the edit reached both versions.
                const double back = DetectionInverse(want, kPower, kBaseline);
                ASSERT_NEAR(measured[i][j], back, 1e-5 * std::fabs(back) + 1e-7)
                    << "scan " << i << " point " << j;
            }
        }
        FreeDataSet();
        CurrentPlots.pDataPlot.reset();
    }
}

}  // namespace
