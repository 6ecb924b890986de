// What the tests of Run and Fit on generated scans share, whichever window
// back end reaches the commands: the arrays a run leaves to free, the state
// it changes beyond the model records, the c(s) settings for the two species
// (3 and 7 S at f/f0 1.25, loadings 0.4 and 0.6) as the Parameters dialog
// takes them, and the check of their distribution.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/dialogs/params_dialog.h"
#include "data/data_set.h"
#include "data/initial_profile.h"
#include "distributions/distribution_display.h"
#include "distributions/distribution_integration.h"
#include "distributions/fraction_arrays.h"
#include "distributions/work_blocks.h"
#include "plot/main_plots.h"
#include "state/model_flags.h"
#include "tests/support/model_globals_guard.h"

namespace runfittest {

// The work arrays of the distribution run and the transform's fractions, the
// distribution with its plot (the data plots keep their layout) and the
// initial profile, freed.
inline void FreeRunArrays() {
    FreeFractionArrays();
    FreeKernelArrays(0);
    FreeNormalEquations(0);
    ClearDistribution(false);
    FreeInitialProfile();
}

// The analysis files' paths the generator sets, the c(s) model and the plot
// layout its distribution squeezes, given back at the end.
struct RunStateKept {
    modeltest::Keep<std::uint8_t, int, int, int, int, int, int, int> display{
        bModelContinuousInS,      CurrentPlots.iPlotRight,      CurrentPlots.iPlotLeft,
        CurrentPlots.iPlotTop,    CurrentPlots.iDataPlotBottom, CurrentPlots.iResidualPlotTop,
        CurrentPlots.iPlotBottom, CurrentPlots.iHistogramWidth};
};

// The c(s) model's Parameters for the two species: 100 values over 0-15 S,
// f/f0 1.25 and not fitted, vbar 0.73, water at 20 C.
inline const std::vector<std::pair<int, std::string>> kCofSEntries = {
    {406, "0"},    {407, "15"},      {405, "100"},    {419, "1.25"},
    {420, "0.73"}, {421, "0.99823"}, {426, "0.01002"}};
inline const std::vector<std::pair<int, bool>> kCofSBoxes = {{416, false}};

// The settings above entered in the Parameters dialog's record, with no
// time- or radial-invariant noise fitted; a test sets what it changes after.
inline void EnterCofS(platform::Transfer& record) {
    for (const auto& [id, text] : kCofSEntries) {
        ParamsText(record, id) = text;
    }
    for (const auto& [id, on] : kCofSBoxes) {
        ParamsState(record, id) = on;
    }
    ParamsState(record, 431) = false;
    ParamsState(record, 455) = false;
}

// The areas and weighted s of the shown distribution between 1.5 and 5 S and
// between 5 and 11 S, and its whole area.
struct TwoPeaks {
    float area[2];
    float mean[2];
    float total;
};

// The two peaks at the species' s (within 1.5 %) and of their loadings
// (within 3 %); the figures measured.
inline TwoPeaks ExpectPeaksOfTheTwoSpecies() {
    TwoPeaks p{};
    IntegrateDistribution(1.5f, 5, &p.area[0], &p.mean[0], &p.total);
    IntegrateDistribution(5, 11, &p.area[1], &p.mean[1], &p.total);
    EXPECT_NEAR(p.mean[0], 3.0, 0.015 * 3.0);
    EXPECT_NEAR(p.mean[1], 7.0, 0.015 * 7.0);
    EXPECT_NEAR(p.area[0], 0.4, 0.03 * 0.4);
    EXPECT_NEAR(p.area[1], 0.6, 0.03 * 0.6);
    return p;
}

}  // namespace runfittest
