/*
 * Checks how the starting concentrations are laid on the grid, from a uniform loading, a layer at
 * the meniscus or a measured profile. The tests that read pConc build a grid with PrepareGrid,
 * choose a zone or profile if they need one, then call SetInitialConcentration. The others check
 * when SetInitialProfile refuses its data. Nothing is solved, and arrays count from 1.
 */
#include <gtest/gtest.h>

#include <vector>

#include "lamm/lamm_ideal.h"
#include "lamm_fixture.h"

namespace {

using lammtest::NumericalControl;
using lammtest::Prepare;
using lammtest::ScanSet;

// A uniform grid of spacing 0.01 cm from 6.0 to 7.2 cm.
void PrepareGrid(CLammIdeal& lamm, ScanSet& set) {
    NumericalControl control;
    // 121 nodes make 120 intervals over 1.2 cm, so node i sits at 6.0 + 0.01 (i - 1) and node 11
    // at 6.10.
    control.fixedPoints = 121;
    Prepare(lamm, set, {.s = 4, .D = 0, .c0 = 2}, control);
    lamm.ChooseGridSize();
    // A fatal assertion leaves only this helper, which must therefore return void; the calling
    // test carries on.
    ASSERT_EQ(lamm.nGrid, 121);
}

TEST(LammLoading, BandKeepsTheLoadingUpToItsWidth) {
    ScanSet set({3600}, 50000, 6.0, 7.2, 0.01);
    CLammIdeal band;
    PrepareGrid(band, set);
    band.SetZoneLoading(true, 0.1f, false);
    band.SetInitialConcentration();
    CLammIdeal inverted;
    PrepareGrid(inverted, set);
    inverted.SetZoneLoading(true, 0.1f, true);
    inverted.SetInitialConcentration();
    for (int i = 1; i <= 121; ++i) {
        const bool inBand = i <= 11;  // 6.00 .. 6.10 inclusive
        EXPECT_EQ(band.pConc[i], inBand ? 2.0 : 0.0) << band.pRadius[i];
        // The solvent layer is the complement, except that 6.1 carries the
        // loading in both.
        EXPECT_EQ(inverted.pConc[i], i < 11 ? 0.0 : 2.0) << inverted.pRadius[i];
    }
}

TEST(LammLoading, PlateauWithoutLayers) {
    ScanSet set({3600}, 50000, 6.0, 7.2, 0.01);
    CLammIdeal lamm;
    PrepareGrid(lamm, set);
    lamm.SetInitialConcentration();
    for (int i = 1; i <= 121; ++i) {
        EXPECT_EQ(lamm.pConc[i], 2.0);
    }
}

// Evenly spaced radii in r[1..n], with r[0] unused. n must be at least 2, because the spacing
// divides by n - 1.
std::vector<float> Radii(double first, double last, int n) {
    std::vector<float> r(n + 1);
    for (int i = 1; i <= n; ++i) {
        r[i] = static_cast<float>(first + (i - 1) * (last - first) / (n - 1));
    }
    return r;
}

TEST(LammLoading, MeasuredProfileMustCoverTheCell) {
    ScanSet set({3600}, 50000, 6.0, 7.2, 0.01);
    CLammIdeal lamm;
    PrepareGrid(lamm, set);
    std::vector<float> conc(51, 1.0f);
    const auto inside = Radii(6.01, 7.2, 50);
    EXPECT_FALSE(lamm.SetInitialProfile(50, inside.data(), conc.data()));
    EXPECT_EQ(lamm.bInitialProfile, 0);
    const auto shortOfBottom = Radii(6.0, 7.19, 50);
    EXPECT_FALSE(lamm.SetInitialProfile(50, shortOfBottom.data(), conc.data()));
    EXPECT_FALSE(lamm.SetInitialProfile(50, nullptr, conc.data()));
    // In single precision the last radius is about 7.1999998, so an end that misses the bottom
    // only by rounding is accepted, while one 0.01 cm short is refused.
    const auto exact = Radii(6.0, 7.2, 50);
    EXPECT_TRUE(lamm.SetInitialProfile(50, exact.data(), conc.data()));
    EXPECT_EQ(lamm.bInitialProfile, 1);
}

TEST(LammLoading, MeasuredProfileIsInterpolatedOntoTheGrid) {
    ScanSet set({3600}, 50000, 6.0, 7.2, 0.01);
    CLammIdeal lamm;
    PrepareGrid(lamm, set);
    const auto r = Radii(5.9, 7.3, 29);
    std::vector<float> c(30);
    for (int i = 1; i <= 29; ++i) {
        c[i] = 3 * r[i] - 10;  // linear, so interpolation is exact
    }
    ASSERT_TRUE(lamm.SetInitialProfile(29, r.data(), c.data()));
    lamm.SetInitialConcentration();
    for (int i = 1; i <= 121; ++i) {
        // The tolerance allows for the profile's single-precision radii and values.
        EXPECT_NEAR(lamm.pConc[i], 3 * lamm.pRadius[i] - 10, 1e-5) << lamm.pRadius[i];
    }
}

TEST(LammLoading, ComponentModeRefusesAMeasuredProfile) {
    ScanSet set({3600}, 50000, 6.0, 7.2, 0.01);
    CLammIdeal lamm;
    PrepareGrid(lamm, set);
    // These radii cover the cell and are accepted in the interpolation test, so the refusal comes
    // from this flag alone.
    lamm.bMultiComponent = 1;
    const auto r = Radii(5.9, 7.3, 29);
    std::vector<float> c(30, 1.0f);
    EXPECT_FALSE(lamm.SetInitialProfile(29, r.data(), c.data()));
}

}  // namespace
