// "Prior Knowledge of Discrete Species" (633) after a c(s) run of two
// species (3.0 and 7.0 S, loadings 0.4 and 0.6, noise 0.005): the run with
// the peak prior gives each species its s within 1 % and its share within 3
// points, and leaves under 5 % to other material; each species' two-point
// peak in the prior has the area and centroid of its peak.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/hooks/run_engines.h"
#include "app/model_flags_fixture.h"
#include "app/prior_settings_keep.h"
#include "app/two_point_pairs.h"
#include "data/file_list.h"
#include "distributions/distribution_state.h"
#include "fitting/simulation_hooks.h"
#include "plot/distribution_plot.h"
#include "plot/main_plots.h"
#include "state/lamm_option_settings.h"
#include "state/preference_settings.h"
#include "tests/app/commands/two_species_cofs_window.h"
#include "tests/support/run_fit_scenario.h"
#include "tests/support/two_species_velocity_data.h"

namespace {

class DiscreteSpeciesPriorAccuracy : public TwoSpeciesCofSWindow {
  protected:
    void SetUp() override {
        TwoSpeciesCofSWindow::SetUp();
        szLastDialogFolder = session.tempFolder();
    }

    PriorSettingsKeep keep;
};

struct ReportedPeak {
    double lo = 0, hi = 0, sw = 0, signal = 0, share = 0;
};

TEST_F(DiscreteSpeciesPriorAccuracy, TheSpeciesGetTheirSAndShares) {
    Command(213);
    ASSERT_TRUE(pContiDistPlot) << session.transcriptText();
    ASSERT_EQ(nKernelComponents, 100);
    Command(633);
    EXPECT_EQ(bPeakPriorOneRun, 1);
    // The prior the run was given: each species' pair, measured by the
    // test's trapezoids, holds its peak's area at its centroid within 1e-3
    // of a grid spacing.
    ASSERT_EQ(nImportedPrior, nKernelComponents);
    std::vector<double> prior(std::size_t(nImportedPrior) + 1, 0.0);
    for (int i = 1; i <= nImportedPrior; ++i) {
        prior[std::size_t(i)] = pImportedPriorValues[i];
    }
    const std::vector<TwoPointPair> pairs =
        TwoPointPairs(prior, pImportedPriorAbscissa, nImportedPrior, 0.001);
    ASSERT_EQ(pairs.size(), 2u);
    for (int k = 1; k <= 2; ++k) {
        SCOPED_TRACE(k);
        const TwoPointPair& p =
            std::abs(pairs[0].centroid - pPriorPeakLocation[k]) < 1 ? pairs[0] : pairs[1];
        const double h = pImportedPriorAbscissa[p.b + 1] - pImportedPriorAbscissa[p.b];
        EXPECT_NEAR(p.area, pPriorPeakAmplitude[k], 1e-3 * h * pPriorPeakAmplitude[k]);
        EXPECT_NEAR(p.centroid, pPriorPeakLocation[k], 1e-3 * h);
    }
    std::ifstream file(session.tempFolder() + "/DiscInts.dat");
    ASSERT_TRUE(file.good()) << session.transcriptText();
    std::vector<ReportedPeak> peaks;
    double other = -1, otherSw = 0;
    for (std::string line; std::getline(file, line);) {
        ReportedPeak p;
        int k = 0;
        if (std::sscanf(line.c_str(), "peak #%d: from %lf - %lfS, sw = %lf, signal = %lf (%lf%%)",
                        &k, &p.lo, &p.hi, &p.sw, &p.signal, &p.share) == 6) {
            peaks.push_back(p);
        }
        std::sscanf(line.c_str(), "OTHER MATERIAL:  %lf%% (sw=%lf)", &other, &otherSw);
    }
    ASSERT_EQ(peaks.size(), 2u) << session.transcriptText();
    // In the order of their height, which the noise decides.
    if (peaks[0].sw > peaks[1].sw) {
        std::swap(peaks[0], peaks[1]);
    }
    const double s[2] = {3.0, 7.0}, share[2] = {40, 60};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(peaks[k].sw, s[k], 0.01 * s[k]);
        EXPECT_NEAR(peaks[k].share, share[k], 3);
    }
    EXPECT_GE(other, -0.5);
    EXPECT_LT(other, 5);
    std::printf("DiscInts.dat: %.3f S %.2f %%, %.3f S %.2f %%, other %.2f %%\n", peaks[0].sw,
                peaks[0].share, peaks[1].sw, peaks[1].share, other);
}

}  // namespace
