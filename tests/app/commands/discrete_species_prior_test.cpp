// "Prior Knowledge of Discrete Species" (633) on a laid distribution, with a
// stand-in for the run that records what the run is given: the two-point
// peaks of the prior (area and centroid by the test's trapezoids), the peaks
// it leaves out, the one run the prior serves, the report "DiscInts.dat"
// against the test's own integrals, the models it does not serve, said in one line,
// and the f/f0 Gaussians of the two-dimensional models.
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/distribution_commands_fixture.h"
#include "app/hooks/run_engines.h"
#include "app/prior_settings_keep.h"
#include "app/two_point_pairs.h"
#include "data/file_list.h"

namespace plot_mouse_test {
namespace {

// Value the prior holds at each grid point that is not part of a species' pair. Pairs() needs it
// to tell the pairs from the background.
constexpr double kFloor = 0.001;

class DiscreteSpeciesPriorTest : public DistributionCommandsTest {
  protected:
    void SetUp() override {
        DistributionCommandsTest::SetUp();
        // The command writes DiscInts.dat into this folder, and Report() reads it from the same
        // one.
        szLastDialogFolder = session.tempFolder();
        bPriorEnabled = bPriorFromPeaks = bPeakPriorOneRun = 0;
        // What the run is given has to be recorded while it runs: bPriorEnabled is already 0 again
        // when the command returns.
        RunEngines.runContiSed = [this](TXLAWindow*) {
            ++runs;
            runWithPeaks.push_back(bPriorFromPeaks && bPriorEnabled);
            // A run without an imported prior leaves the copy of the run before in place.
            if (nImportedPrior > 0) {
                // The prior counts from 1 like the grid, so element 0 is only filler and index i
                // matches ContiArrays[0][i].
                prior.assign(std::size_t(nImportedPrior) + 1, 0.0);
                for (int i = 1; i <= nImportedPrior; ++i) {
                    prior[i] = pImportedPriorValues[i];
                }
            }
        };
    }
    // Lays the sum of Gaussians (centre, sd, area) over the grid.
    void Lay(const std::vector<std::array<float, 3>>& peaks) {
        // An empty list of peaks lays zero at every grid point.
        for (int i = 1; i <= kPoints; ++i) {
            float c = 0;
            for (const auto& p : peaks) {
                c += Gauss(ContiArrays[0][i], p[0], p[1], p[2]);
            }
            ContiArrays[1][i] = c;
        }
        ShowDistributionPlot();
    }
    // The pairs of the prior in place of its floor.
    using Pair = TwoPointPair;
    // Meaningful only after a run has filled the prior. The pairs come in the order of the grid,
    // not of the peak table.
    std::vector<Pair> Pairs() const {
        return TwoPointPairs(prior, ContiArrays[0], kPoints, kFloor);
    }
    // Trapezoids of the shown distribution between two grid values.
    static double Trapezoids(double from, double to, double* mean = nullptr) {
        double area = 0, moment = 0;
        for (int i = 1; i < kPoints; ++i) {
            const double x0 = ContiArrays[0][i], x1 = ContiArrays[0][i + 1];
            // Only intervals lying wholly between the limits count. The 1e-6 keeps an interval
            // whose end is itself a limit from being lost to rounding.
            if (x0 >= from - 1e-6 && x1 <= to + 1e-6) {
                const double y0 = ContiArrays[1][i], y1 = ContiArrays[1][i + 1];
                area += (x1 - x0) * (y0 + y1) / 2;
                // The exact first moment of a straight segment, not the area times its midpoint.
                // From (0, 0) to (1, 1) it gives 1 * (0 + 1 * 2) / 6 = 1/3, the integral of x
                // squared.
                moment += (x1 - x0) * (x0 * (2 * y0 + y1) + x1 * (y0 + 2 * y1)) / 6;
            }
        }
        if (mean) {
            *mean = area > 0 ? moment / area : 0;
        }
        return area;
    }
    // A file that cannot be opened gives an empty string, so a test must check for that before it
    // compares the text.
    std::string Report() {
        std::ifstream file(session.tempFolder() + "/DiscInts.dat");
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    int runs = 0;
    std::vector<bool> runWithPeaks;
    std::vector<double> prior;
    PriorSettingsKeep keep;
    // Members are built before SetUp() runs, so this takes hold of RunEngines and the folder
    // before SetUp() changes them.
    modeltest::Keep<RunEngineTable, std::string> kept{RunEngines, szLastDialogFolder};
};

TEST_F(DiscreteSpeciesPriorTest, EachClearPeakBecomesATwoPointPeakForOneRun) {
    // Three clear peaks and one of 0.5 % of the signal.
    Lay({{2.5f, 0.3f, 0.3f}, {6.0f, 0.4f, 0.5f}, {9.5f, 0.25f, 0.2f}, {12.5f, 0.2f, 0.005f}});
    Command(633);
    ASSERT_EQ(runs, 1);
    EXPECT_TRUE(runWithPeaks[0]);
    // The prior was on during the run and is off right after it, while bPriorFromPeaks and
    // bPeakPriorOneRun stay set until the next Run clears them.
    EXPECT_EQ(bPriorEnabled, 0);
    EXPECT_EQ(bPeakPriorOneRun, 1);
    EXPECT_EQ(bPriorFromPeaks, 1);
    EXPECT_TRUE(session.window().isChecked(529));
    EXPECT_TRUE(session.window().isChecked(295));
    EXPECT_FALSE(session.window().isChecked(294));
    EXPECT_EQ(bRegMaxEnt, 1);

    const std::vector<Pair> pairs = Pairs();
    ASSERT_EQ(pairs.size(), 3u) << "the 0.5 % peak is left out";
    // The table holds the peaks by height: 6.0, 2.5, 9.5 S.
    const double h = 0.1;
    // Index of each table entry's pair, by position on the grid. Heights go as area over sd:
    // 0.5/0.4 = 1.25, 0.3/0.3 = 1 and 0.2/0.25 = 0.8, so entry 1 (6.0 S) is pairs[1].
    const int order[3] = {1, 0, 2};
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        const Pair& p = pairs[order[k - 1]];
        EXPECT_EQ(pPriorPeakWidth[k], 0);
        EXPECT_NEAR(p.area, pPriorPeakAmplitude[k], 1e-3 * h * pPriorPeakAmplitude[k]);
        EXPECT_NEAR(p.centroid, pPriorPeakLocation[k], 1e-3 * h);
    }
    // A width of -1 marks the end of the table, one entry after the three peaks with width 0.
    EXPECT_EQ(pPriorPeakWidth[4], -1);
    EXPECT_NEAR(pPriorPeakLocation[1], 6.0, 0.02);
    EXPECT_NEAR(pPriorPeakAmplitude[1], 0.5, 0.01);
    for (int i = 1; i <= kPoints; ++i) {
        bool inPair = false;
        for (const Pair& p : pairs) {
            // A pair takes up the grid points b and b + 1.
            inPair = inPair || i == p.b || i == p.b + 1;
        }
        if (!inPair) {
            EXPECT_DOUBLE_EQ(prior[i], kFloor) << i;
        }
    }

    // The next Run goes without the peak prior.
    Command(213);
    ASSERT_EQ(runs, 2);
    EXPECT_FALSE(runWithPeaks[1]);
    EXPECT_EQ(bPriorFromPeaks, 0);
    EXPECT_EQ(bPeakPriorOneRun, 0);
}

TEST_F(DiscreteSpeciesPriorTest, TheReportGivesEachSpeciesWindowAndTheRest) {
    Command(633);
    const std::string report = Report();
    ASSERT_FALSE(report.empty());
    EXPECT_EQ(session.events(platform::headless::Event::Kind::OpenTextFile).size(), 1u);
    // The distribution the stand-in left is the laid one: the test's own
    // trapezoids over each species' four grid values.
    const float* g = ContiArrays[0];
    // The total leaves out the first and the last grid interval.
    const double total = Trapezoids(g[2], g[kPoints - 1]);
    double sum = 0, moment = 0;
    std::string expected;
    const std::vector<Pair> pairs = Pairs();
    ASSERT_EQ(pairs.size(), 2u);
    // Peaks in the table's order.
    for (int k = 1; k <= 2; ++k) {
        // The table is ordered by height and the pairs by position, so they are matched by
        // centroid, within 1 S.
        const Pair& p =
            std::abs(pairs[0].centroid - pPriorPeakLocation[k]) < 1 ? pairs[0] : pairs[1];
        // The window reaches one grid point beyond the pair on either side: on a 0.1 S grid a pair
        // at 3.0 and 3.1 S is integrated from 2.9 to 3.2 S.
        const double lo = g[p.b - 1], hi = g[p.b + 2];
        double sw = 0;
        const double c = Trapezoids(lo, hi, &sw);
        sum += c;
        moment += c * sw;
        char line[200];
        std::snprintf(line, sizeof line,
                      "peak #%d: from %.2f - %.2fS, sw = %.3f, signal = %.3f (%.2f%%)\n", k, lo, hi,
                      sw, c, 100 * c / total);
        expected += line;
    }
    char rest[100];
    // The rest's mean is the total moment less that of the species, over the remaining area. With
    // total 1 at mean 5, and species of 0.4 at 3 S and 0.5 at 6 S, it is (5 - 4.2) / 0.1 = 8 S.
    std::snprintf(rest, sizeof rest, "\nOTHER MATERIAL:  %.2f%% (sw=%.2f)",
                  100 * (total - sum) / total,
                  (total *
                       [&] {
                           double sw = 0;
                           Trapezoids(g[2], g[kPoints - 1], &sw);
                           return sw;
                       }() -
                   moment) /
                      (total - sum));
    expected += rest;
    EXPECT_EQ(report, expected);
}

TEST_F(DiscreteSpeciesPriorTest, AnUnwritableReportIsSaid) {
    // A folder that does not exist makes opening the report fail. The run itself still takes
    // place.
    szLastDialogFolder = session.tempFolder() + "/missing";
    Command(633);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(session.shownBox("Could Not Open DiscInts.dat File in " + szLastDialogFolder))
        << session.transcriptText();
    EXPECT_TRUE(session.events(platform::headless::Event::Kind::OpenTextFile).empty());
}

TEST_F(DiscreteSpeciesPriorTest, ModelsItDoesNotServeAreToldWhyInOneLine) {
    const struct {
        const char* name;
        // Points at the global flag itself, so the loop can set one model at a time and put it
        // back.
        std::uint8_t* flag;
        std::uint8_t value;
    } cases[] = {
        {"no continuous model", &bModelContinuous, 0},
        {"van Holde-Weischet", &bModelVanHoldeWeischet, 1},
        {"ls-g*(s)", &bModelLsGStar, 1},
        {"hybrid", &bModelHybrid, 1},
        {"ls-g*(s) with a discrete component", &bModelLsgStarPlusDiscrete, 1},
        {"ls-g*(v)", &bModelElectroLsgV, 1},
        {"zone ls-g*(s)", &bModelZoneLsgStar, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The flag is put back before the checks, because a failing ASSERT_EQ leaves the test at
        // once and would otherwise keep the model switched on.
        const std::uint8_t saved = *c.flag;
        *c.flag = c.value;
        session.clearTranscript();
        Command(633);
        *c.flag = saved;
        const auto boxes = session.events(platform::headless::Event::Kind::Box);
        ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
        EXPECT_EQ(boxes[0].caption, "Prior Knowledge of Discrete Species");
        // rfind from position 0 tests for a prefix, so the text may go on after these words.
        EXPECT_EQ(boxes[0].text.rfind("discrete species are taken from the peaks of a c(s)-type "
                                      "distribution only",
                                      0),
                  0u)
            << boxes[0].text;
        EXPECT_EQ(boxes[0].text.find('\n'), std::string::npos);
        // The count runs on over the cases, so 0 here means that no case so far has started a run.
        EXPECT_EQ(runs, 0);
        EXPECT_EQ(bPriorEnabled, 0);
        EXPECT_EQ(bPriorFromPeaks, 0);
    }
}

TEST_F(DiscreteSpeciesPriorTest, ADistributionWithoutPeaksIsToldInOneLine) {
    Lay({});
    Command(633);
    const auto boxes = session.events(platform::headless::Event::Kind::Box);
    ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
    EXPECT_EQ(boxes[0].caption, "Prior Knowledge of Discrete Species");
    EXPECT_EQ(boxes[0].text, "the distribution has no peak to take as a discrete species");
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(bPriorFromPeaks, 0);
}

TEST_F(DiscreteSpeciesPriorTest, TheTwoDimensionalModelsAskForTheFf0Prior) {
    bModelCsFf0Discrete = 1;
    // The answers are position 1.3, full width 0.4 and enhancement 50; the 0 entered as the next
    // position ends the list.
    session.answer(platform::IdYes, "assemble prior p(f/f0) from Gaussians?")
        .enter("1.3")
        .enter("0.4")
        .enter("50")
        .enter("0");
    Command(633);
    EXPECT_EQ(session.pendingAnswers(), 0u);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(bPriorFf0Enabled, 1);
    EXPECT_FLOAT_EQ(float(pFf0GaussPosition[1]), 1.3f);
    // The width is entered in full and stored as its half, 0.4 / 2 = 0.2. The enhancement is
    // stored divided by 1000, 50 becoming 0.05.
    EXPECT_FLOAT_EQ(float(pFf0GaussHalfWidth[1]), 0.2f);
    EXPECT_NEAR(pFf0GaussEnhancement[1], 0.05, 1e-7);
    EXPECT_EQ(pFf0GaussPosition[2], 0);
    for (const auto& e : session.events(platform::headless::Event::Kind::Prompt)) {
        EXPECT_EQ(e.caption, "REGULARIZATION");
    }
    // Counted, so that asking the same question twice would fail as well.
    int questions = 0;
    for (const auto& e : session.events(platform::headless::Event::Kind::Box)) {
        if (e.text == "assemble prior p(f/f0) from Gaussians?") {
            ++questions;
            EXPECT_EQ(e.caption, "REGULARIZATION");
        }
    }
    EXPECT_EQ(questions, 1);
}

}  // namespace
}  // namespace plot_mouse_test
