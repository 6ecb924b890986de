/*
 * Checks CLammIdeal for species with D = 0, whose boundary stays a sharp step, against closed
 * forms. Prepare ties a solver to a ScanSet, Solve writes the scans into 1-based rows
 * set.out[scan][point], and the points are compared with a boundary at m e^kt and a plateau of
 * e^-2kt. Points within a small margin of a step are left out, since rounding decides their side.
 * Settings that differ from Prepare's are made between Prepare and Solve. Further cases cover the
 * mass balance, a refused solvent setting and whether rows are added or overwritten; the last one
 * feeds the scan sampling by hand without Solve.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "lamm/lamm_ideal.h"
#include "lamm_fixture.h"
#include "platform/headless/headless.h"

namespace {

using lammtest::NumericalControl;
using lammtest::Omega;
using lammtest::Prepare;
using lammtest::ScanSet;
using lammtest::Species;

// s = 4 S at 50000 rpm for 3600 s from meniscus 6.0: k tau = 0.0394784, the
// boundary at 6.0 e^0.0394784 = 6.24161 cm, the plateau e^-0.0789568 = 0.924080.
constexpr double kBoundary = 6.24161;
constexpr double kPlateau = 0.924080;

// One parameter of the suite below. The flag is copied into NumericalControl, and the expected
// profile is the same for both values.
struct TimeBase {
    bool rotorAcceleration;
};

class NoDiffusion : public ::testing::TestWithParam<TimeBase> {
  protected:
    // As a fixture member the session exists before the test body creates its solver and outlives
    // it. The plain TEST cases below that call Solve keep the same order by creating the session
    // first.
    platform::headless::Session session;
};

// Loading 2 instead of 1 also shows that the profile scales with c0: the plateau becomes 2 *
// 0.924080 = 1.848160.
TEST_P(NoDiffusion, BoundaryAndPlateauAreExact) {
    ScanSet set({3600}, 50000, 6.0, 7.2, 0.0005);
    CLammIdeal lamm;
    NumericalControl control;
    control.rotorAcceleration = GetParam().rotorAcceleration;
    Prepare(lamm, set, {.s = 4, .D = 0, .c0 = 2}, control);
    ASSERT_EQ(lamm.Solve(), kLammSolved);
    for (int j = 1; j <= set.nPoints; ++j) {
        const double r = set.radii[j];
        // kBoundary is rounded (6 e^0.0394784 = 6.241608) and the radii are single precision, so a
        // point closer than 1e-5 cm could fall on either side of the step and is not checked.
        if (r < kBoundary - 1e-5) {
            // Nothing trails behind the boundary without diffusion, so the value has to be exactly
            // 0, without a tolerance.
            EXPECT_EQ(set.out[1][j], 0.0f) << r;
        } else if (r > kBoundary + 1e-5) {
            EXPECT_NEAR(set.out[1][j], 2 * kPlateau, 2e-6) << r;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ScanTimeAndW2t, NoDiffusion,
                         ::testing::Values(TimeBase{false}, TimeBase{true}));

// Mass in the sector, the integral of c r dr, by the trapezoid rule.
double NoDiffusionAmount(const ScanSet& set, int scan) {
    // Starts at the second point because each term needs its left neighbour and index 0 is unused.
    // The one interval that holds the step is integrated as a slope, which costs at most half of c
    // r dr, about 3e-4 at a spacing of 0.0001 cm.
    double sum = 0;
    for (int j = 2; j <= set.nPoints; ++j) {
        const double r0 = set.radii[j - 1];
        const double r1 = set.radii[j];
        sum += 0.5 * (set.out[scan][j - 1] * r0 + set.out[scan][j] * r1) * (r1 - r0);
    }
    return sum;
}

// At 600 s kt = 0.00657974: the pellet holds 25.92 (1 - e^-0.0131595) = 0.3389 and the profile
// 7.5811, together the loaded 7.92. Later scans move more from the profile to the pellet, but the
// sum has to stay.
TEST(NoDiffusionMass, ProfilePlusPelletKeepsTheLoadedAmount) {
    platform::headless::Session session;
    ScanSet set({600, 1800, 3600, 7200}, 50000, 6.0, 7.2, 0.0001);
    CLammIdeal lamm;
    Prepare(lamm, set, {.s = 4, .D = 0, .c0 = 1});
    ASSERT_EQ(lamm.Solve(), kLammSolved);
    const double m = 6.0, b = 7.2;
    const double loaded = (b * b - m * m) / 2;
    for (int i = 1; i <= set.nScans; ++i) {
        const double kt = Omega(50000) * Omega(50000) * 4e-13 * set.headers[i].dTime;
        // What started in [b e^-kt, b] has reached the bottom.
        const double pellet = (b * b - b * b * std::exp(-2 * kt)) / 2;
        // The tolerance is 2e-4 * 7.92 = 1.6e-3, above the error the trapezoid rule makes at the
        // step.
        EXPECT_NEAR(NoDiffusionAmount(set, i) + pellet, loaded, 2e-4 * loaded) << "scan " << i;
    }
}

TEST(NoDiffusion, SpeciesThatLeftTheCellGiveZeros) {
    platform::headless::Session session;
    // k tau just above 2: s = 2.01 / (omega^2 3600) / 1e-13.
    const double s = 2.01 / (Omega(50000) * Omega(50000) * 3600) / 1e-13;
    for (double sign : {1.0, -1.0}) {
        ScanSet set({3600}, 50000, 6.0, 7.2, 0.001);
        // Without this fill, zeros already in the output could pass for computed ones.
        set.Fill(-1);
        CLammIdeal lamm;
        Prepare(lamm, set, {.s = sign * s, .D = 0});
        ASSERT_EQ(lamm.Solve(), kLammSolved);
        for (int j = 1; j <= set.nPoints; ++j) {
            ASSERT_EQ(set.out[1][j], 0.0f) << sign << " " << set.radii[j];
        }
    }
}

// With negative s the step starts at the bottom and moves inward, so the empty part is at large
// radii. The sector narrows towards the axis, so the plateau rises: e^(2 * 0.05) = 1.105 instead
// of falling below 1.
TEST(NoDiffusion, FlotationEmptiesTheBottom) {
    platform::headless::Session session;
    // k tau = -0.05 with s = -4 S at 50000 rpm.
    const double t = 0.05 / (Omega(50000) * Omega(50000) * 4e-13);
    ScanSet set({t}, 50000, 6.0, 7.2, 0.0005);
    CLammIdeal lamm;
    Prepare(lamm, set, {.s = -4, .D = 0});
    ASSERT_EQ(lamm.Solve(), kLammSolved);
    const double boundary = 7.2 * std::exp(-0.05);  // 6.849
    for (int j = 1; j <= set.nPoints; ++j) {
        const double r = set.radii[j];
        if (r > boundary + 1e-5) {
            EXPECT_EQ(set.out[1][j], 0.0f) << r;
        } else if (r < boundary - 1e-5) {
            EXPECT_NEAR(set.out[1][j], std::exp(0.1), 2e-6) << r;
        }
    }
}

// Both edges of the loaded zone, 6.0 and 6.05 cm, are multiplied by the same e^kt, so the band
// goes to 6.24161 and 6.29362 cm and widens from 0.05 to 0.05201 cm. Its height falls to the same
// plateau as that of a full cell.
TEST(NoDiffusion, BandMovesAsAWhole) {
    platform::headless::Session session;
    ScanSet set({3600}, 50000, 6.0, 7.2, 0.0005);
    CLammIdeal lamm;
    Prepare(lamm, set, {.s = 4, .D = 0});
    lamm.SetZoneLoading(true, 0.05f, false);
    ASSERT_EQ(lamm.Solve(), kLammSolved);
    const double outer = (6.0 + 0.05f) * std::exp(0.0394784);  // 6.29362
    for (int j = 1; j <= set.nPoints; ++j) {
        const double r = set.radii[j];
        const bool inBand = r > kBoundary + 1e-5 && r < outer - 1e-5;
        // Not simply the opposite of inBand: points within 1e-5 cm of either edge are in neither
        // group and stay unchecked.
        const bool outside = r < kBoundary - 1e-5 || r > outer + 1e-5;
        if (inBand) {
            EXPECT_NEAR(set.out[1][j], kPlateau, 2e-6) << r;
        } else if (outside) {
            EXPECT_EQ(set.out[1][j], 0.0f) << r;
        }
    }
}

TEST(NoDiffusion, ScanningDelayMeetsTheBoundaryLater) {
    platform::headless::Session session;
    ScanSet set({3600}, 50000, 6.0, 7.2, 0.0005);
    CLammIdeal lamm;
    Prepare(lamm, set, {.s = 4, .D = 0});
    lamm.SetOutput(nullptr, nullptr, set.headers.data(), set.out, set.radii, set.nPoints, nullptr,
                   nullptr, false, nullptr, set.nScans, 1, true, true, true, 2.43f, false, 0, true);
    ASSERT_EQ(lamm.Solve(), kLammSolved);
    const double k = Omega(50000) * Omega(50000) * 4e-13;
    // The scan speed 2.43 is in cm/min, so v = 0.0405 cm/s.
    const double v = 2.43 / 60;
    const double delay = (kBoundary - 6.0) / v;  // the scanner reaches 6.24 after 5.96 s
    // The extra 5.97 s shift the boundary by about 0.0004 cm, from 6.24161 to 6.24202, which is 40
    // times the margin used below. The movement during the delay itself would add only another
    // 0.01 s, or 7e-7 cm, and can be neglected.
    const double boundary = 6.0 * std::exp(k * (3600 + delay));
    for (int j = 1; j <= set.nPoints; ++j) {
        const double r = set.radii[j];
        if (r < boundary - 1e-5) {
            EXPECT_EQ(set.out[1][j], 0.0f) << r;
        } else if (r > boundary + 1e-5) {
            // Recorded (r - m)/v after the start of the scan, later for larger radii.
            const double expected =
                std::exp(-2 * k * (3600 + delay)) * std::exp(-2 * k * (r - 6.0) / v);
            EXPECT_NEAR(set.out[1][j], expected, 2e-6) << r;
        }
    }
}

TEST(NoDiffusion, CompressibleSolventWithoutCompressionIsTheStandardForm) {
    platform::headless::Session session;
    ScanSet set({3600}, 50000, 6.0, 7.2, 0.0005);
    CLammIdeal lamm;
    Prepare(lamm, set, {.s = 4, .D = 0});
    // Water at 20 C, compressibility 0: s' = s and the buoyancy does not change.
    lamm.SetInhomogeneousSolvent(true, false, true, false, 0, 0.73f, 1, 0.99823f, 0.73f, 0.7287f,
                                 0.99823f, 0, 1, 0, 1, 1, 1, 1);
    ASSERT_EQ(lamm.Solve(), kLammSolved);
    for (int j = 1; j <= set.nPoints; ++j) {
        const double r = set.radii[j];
        // The margins are wider than in the tests above and uneven, 1e-4 cm inside and 1e-3 cm
        // outside, and the plateau is allowed 1e-5 instead of 2e-6.
        if (r < kBoundary - 1e-4) {
            EXPECT_EQ(set.out[1][j], 0.0f) << r;
        } else if (r > kBoundary + 1e-3) {
            EXPECT_NEAR(set.out[1][j], kPlateau, 1e-5) << r;
        }
    }
}

// A refusal has three parts here: the return code, the message box and an output that still holds
// the -1 from Fill.
TEST(NoDiffusion, InhomogeneousSolventIsRefusedWithAMessage) {
    platform::headless::Session session;
    ScanSet set({3600}, 50000, 6.0, 7.2, 0.001);
    set.Fill(-1);
    CLammIdeal lamm;
    Prepare(lamm, set, {.s = 4, .D = 0});
    lamm.SetInhomogeneousSolvent(true, false, false, true, 0, 0.73f, 1, 1, 0.73f, 0.73f, 1, 0, 1, 0,
                                 1.0, 1.1, 0.001, 0.002);
    EXPECT_EQ(lamm.Solve(), kLammInvalidSettings);
    EXPECT_TRUE(session.shownBox(
        "D = 0 or s = 0 models are not implemented yet for inhomogeneous solvent"));
    EXPECT_EQ(set.out[1][1], -1);
}

TEST(StaticSolution, EveryScanShowsTheLoading) {
    platform::headless::Session session;
    ScanSet set({600, 3600}, 50000, 6.0, 7.2, 0.01);
    CLammIdeal lamm;
    NumericalControl control;
    // 121 points over 1.2 cm put the grid at steps of 0.01 cm, the spacing of the output radii.
    control.fixedPoints = 121;
    Prepare(lamm, set, {.s = 0, .D = 0, .c0 = 3}, control);
    lamm.SetZoneLoading(true, 0.1f, false);
    lamm.SetRadialMagnificationGradient(true, 1.1f);
    ASSERT_EQ(lamm.Solve(), kLammSolved);
    for (int i = 1; i <= 2; ++i) {
        for (int j = 1; j <= set.nPoints; ++j) {
            const double r = set.radii[j];
            // The zone of 0.1 cm covers the points at 6.00 to 6.10 cm, which are numbers 1 to 11;
            // its outer edge belongs to it.
            const double loading = j <= 11 ? 3.0 : 0.0;
            // The magnification gradient multiplies the signal by 1 at the meniscus and by 1.1 one
            // centimetre further out, so the last loaded point reads 3 * 1.01 = 3.03.
            EXPECT_NEAR(set.out[i][j], loading * (1 + 0.1 * (r - 6.0)), 1e-5) << r;
        }
    }
}

// Per-scan radii: each scan's own radii, rows added into the caller's output.
TEST(PerScanOutput, RowsAreAddedAtEachScansRadii) {
    platform::headless::Session session;
    ScanSet set({1800, 3600}, 50000, 6.0, 7.2, 0.001);
    ScanSet own1({1800}, 50000, 6.0, 7.2, 0.0005);
    ScanSet own2({3600}, 50000, 6.1, 7.1, 0.002);
    // Both arrays are 1-based like the scans, so slot 0 is only a filler.
    float* scanRadii[] = {nullptr, own1.radii, own2.radii};
    int scanPoints[] = {0, own1.nPoints, own2.nPoints};
    // The first scan has the finer spacing and the wider range, so its point count is enough for
    // both rows.
    const int most = own1.nPoints;
    float** out = matrix(1, 2, 1, most);
    for (int i = 1; i <= 2; ++i) {
        for (int j = 1; j <= most; ++j) {
            out[i][j] = 0.25f;
        }
    }
    // Every call builds a new solver, so the only thing that carries over from one species to the
    // next is the content of rows.
    const auto solveInto = [&](double s, float** rows) {
        CLammIdeal lamm;
        Prepare(lamm, set, {.s = s, .D = 0});
        // The common radii are null with count 0, and the per-scan radii and counts take their
        // place. The set still supplies the scan headers.
        lamm.SetOutput(nullptr, nullptr, set.headers.data(), rows, nullptr, 0, scanRadii,
                       scanPoints, false, nullptr, 2, 1, true, true, false, 0, false, 0, false);
        lamm.SetRadialMagnificationGradient(true, 1.2f);
        return lamm.Solve();
    };
    ASSERT_EQ(solveInto(4, out), kLammSolved);
    ASSERT_EQ(solveInto(2, out), kLammSolved);
    const double k1 = Omega(50000) * Omega(50000) * 1e-13;
    for (int i = 1; i <= 2; ++i) {
        const double t = set.headers[i].dTime;
        for (int j = 1; j <= scanPoints[i]; ++j) {
            const double r = scanRadii[i][j];
            // The sum starts from the 0.25 put into the output and grows by each species whose
            // boundary has passed r. At 7.0 cm in the second scan: 0.25 + (0.92408 + 0.96129) *
            // 1.2 = 2.51244.
            double expected = 0.25;
            for (double s : {4.0, 2.0}) {
                const double rb = 6.0 * std::exp(k1 * s * t);
                if (std::fabs(r - rb) < 1e-5) {
                    // NAN marks a point too close to a boundary. It survives the additions of the
                    // other species, so one mark is enough to skip the point.
                    expected = NAN;
                } else if (r > rb) {
                    expected += std::exp(-2 * k1 * s * t) * (1 + 0.2 * (r - 6.0));
                }
            }
            if (!std::isnan(expected)) {
                EXPECT_NEAR(out[i][j], expected, 1e-5) << i << " " << r;
            }
        }
    }
    // The bounds have to be the ones given to matrix, because the offsets of the allocation are
    // worked out from them.
    free_matrix(out, 1, 2, 1, most);
}

// Counterpart of the per-scan case: with common radii the rows replace what was there. If they
// were added, the first point would read 0.25 and the last 0.25 + 2 * 0.92408 = 2.09816.
TEST(CommonOutput, RowsAreOverwritten) {
    platform::headless::Session session;
    ScanSet set({3600}, 50000, 6.0, 7.2, 0.001);
    set.Fill(0.25f);
    for (int pass = 0; pass < 2; ++pass) {
        CLammIdeal lamm;
        Prepare(lamm, set, {.s = 4, .D = 0});
        ASSERT_EQ(lamm.Solve(), kLammSolved);
    }
    EXPECT_EQ(set.out[1][1], 0.0f);
    EXPECT_NEAR(set.out[1][set.nPoints], kPlateau, 2e-6);
}

}  // namespace

namespace {

TEST(ScanningDelay, ScanIsAssembledPieceByPieceOutward) {
    ScanSet set({3600}, 50000, 6.0, 7.2, 0.01);
    CLammIdeal lamm;
    NumericalControl control;
    control.fixedPoints = 121;
    Prepare(lamm, set, {.s = 4, .D = 0}, control);
    lamm.SetOutput(nullptr, nullptr, set.headers.data(), set.out, set.radii, set.nPoints, nullptr,
                   nullptr, false, nullptr, set.nScans, 1, true, true, true, 2.43f, false, 0, true);
    // Has to come before the loop below, which fills pConc up to nGrid.
    lamm.ChooseGridSize();
    lamm.iNextScan = 1;
    lamm.fNextScanTime = 3600;
    for (int i = 1; i <= lamm.nGrid; ++i) {
        lamm.pConc[i] = 1;
    }
    // The first call starts the scan and records its first piece from the profile of ones; false
    // means the scan is not complete.
    ASSERT_FALSE(lamm.SampleScan(3600));
    // 1.2 cm at 2.43 cm/min take 29.63 s, in pieces of 0.2963 s.
    EXPECT_NEAR(lamm.NextPieceTime(), 3600 + 2 * 1.2 / (2.43 / 60) / 100, 1e-6);
    for (int i = 1; i <= lamm.nGrid; ++i) {
        lamm.pConc[i] = 2;
    }
    // This early call must not record anything, or the loop below would need 98 calls instead of
    // 99.
    EXPECT_FALSE(lamm.SampleScan(lamm.NextPieceTime() - 0.01));  // not yet due
    int calls = 0;
    bool complete = false;
    // The limit of 200 ends the loop if the scan never completes.
    while (!complete && calls < 200) {
        complete = lamm.SampleScan(lamm.NextPieceTime());
        ++calls;
    }
    // Together with the first piece this makes the 100 pieces of the scan.
    EXPECT_EQ(calls, 99);
    // The first piece reached 6.012 cm: the points at 6.00 and 6.01 were
    // recorded before the profile changed.
    // (Output radii in single precision lie within 1e-6 cm of the grid's.)
    EXPECT_NEAR(set.out[1][1], 1.0f, 0.01);
    EXPECT_NEAR(set.out[1][2], 1.0f, 0.01);
    // The point at 6.02 cm lies in the second piece, from 6.012 to 6.024 cm, and so sees the
    // changed profile.
    for (int j = 3; j <= set.nPoints; ++j) {
        EXPECT_NEAR(set.out[1][j], 2.0f, 0.01) << set.radii[j];
    }
}

}  // namespace
