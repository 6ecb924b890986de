/*
 * Checks the setters of CLammIdeal: which values they take, what they derive from them and how a
 * bad one shows up later. Bad input clears a flag such as bGeometryValid, bDiscretizationSet or
 * bOutputSet, and Solve then fails with a text that NumericalFailureText returns. Order counts
 * where one setter uses the values of another: the numerical control and SetSolvent need s and D
 * from SetGeometryAndSpecies, and SetTimeOffset needs the meniscus and the scan speed. The last
 * tests cover CopySettings, where a copy owns some buffers, shares the scan order and has to be
 * given its own output.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "lamm/lamm_ideal.h"
#include "lamm_fixture.h"
#include "platform/headless/headless.h"
#include "state/model_flags.h"
#include "tests/support/numerical_failure_text.h"

namespace {

using lammtest::NumericalControl;
using lammtest::Prepare;
using lammtest::ScanSet;
using lammtest::Species;

// The limits are passed as 7.1 and 6.1, the wrong way round. They are exchanged and the geometry
// counts as valid, so a swap is not an error.
TEST(LammGeometry, SwappedFittingLimitsAreReordered) {
    CLammIdeal lamm;
    lamm.SetGeometryAndSpecies(4, 6e-7, 6.0, 7.2, 1.0, 7.1f, 6.1f);
    EXPECT_FLOAT_EQ(lamm.fFitLeft, 6.1f);
    EXPECT_FLOAT_EQ(lamm.fFitRight, 7.1f);
    EXPECT_EQ(lamm.bGeometryValid, 1);
    EXPECT_EQ(lamm.iGeometryError, 0);
}

// One set of inputs with the expected flag and code. Both are needed, because an invalid geometry
// can still have error code 0, as the last two rows show.
struct GeometryCase {
    double D, meniscus, bottom, c0;
    float left, right;
    int valid, error;
};

TEST(LammGeometry, InvalidInputsAreRecorded) {
    const GeometryCase cases[] = {
        {6e-7, 6.0, 7.2, -1, 6.1f, 7.1f, 0, 2},   // negative loading
        {-1e-7, 6.0, 7.2, -1, 6.1f, 7.1f, 0, 3},  // negative D wins over c0
        {-1e-7, 6.0, 7.2, 1, 6.1f, 7.1f, 0, 3},
        {6e-7, 0.0, 7.2, 1, 6.1f, 7.1f, 0, 1},  // meniscus 0
        {6e-7, 6.0, 7.2, 1, 5.9f, 7.1f, 0, 0},  // limit outside the cell: no error code
        {6e-7, 7.2, 6.0, 1, 6.1f, 7.1f, 0, 0},  // meniscus beyond the bottom
    };
    for (const GeometryCase& c : cases) {
        CLammIdeal lamm;
        lamm.SetGeometryAndSpecies(4, c.D, c.meniscus, c.bottom, c.c0, c.left, c.right);
        EXPECT_EQ(lamm.bGeometryValid, c.valid) << c.D << " " << c.meniscus << " " << c.c0;
        EXPECT_EQ(lamm.iGeometryError, c.error) << c.D << " " << c.meniscus << " " << c.c0;
    }
}

// The text has a general first line and a second one that names the value to change. It is not
// shown as a box as well, hence the empty list of events.
TEST(LammGeometry, SolveNamesTheGeometryError) {
    platform::headless::Session session;
    ScanSet set({3600}, 50000, 6.0, 7.2, 0.01);
    CLammIdeal lamm;
    Prepare(lamm, set, {.D = 0, .c0 = -1});
    EXPECT_EQ(NumericalFailureText([&] { lamm.Solve(); }),
              "the cell or a species cannot be simulated\n"
              "a loading concentration is below 0: change it in the Parameters dialog");
    EXPECT_TRUE(session.events(platform::headless::Event::Kind::Box).empty());
}

TEST(LammGeometry, NegativeDiffusionIsRefusedBySolve) {
    platform::headless::Session session;
    ScanSet set({3600}, 50000, 6.0, 7.2, 0.01);
    CLammIdeal lamm;
    Prepare(lamm, set, {.D = -1e-7});
    EXPECT_EQ(NumericalFailureText([&] { lamm.Solve(); }),
              "the cell or a species cannot be simulated\n"
              "a diffusion coefficient D is below 0: change it in the Parameters dialog");
}

// The first species is valid, so the geometry passes; the negative D arrives with SetSpecies. The
// text therefore lacks the general first line, and the output keeps its -7.
TEST(LammGeometry, NegativeDiffusionOfALaterSpeciesIsRefusedBySolve) {
    platform::headless::Session session;
    ScanSet set({3600}, 50000, 6.0, 7.2, 0.01);
    CLammIdeal lamm;
    Prepare(lamm, set, {.D = 6e-7});
    set.Fill(-7);
    lamm.SetSpecies(4, -1e-7, set.out, set.radii, set.nPoints, nullptr, nullptr);
    EXPECT_EQ(NumericalFailureText([&] { lamm.Solve(); }),
              "a diffusion coefficient D is below 0: change it in the Parameters dialog");
    EXPECT_EQ(set.out[1][1], -7);
}

// These model flags are global and not part of the solver, so each one is raised only around a
// single Solve.
TEST(LammGeometry, SpecialGeometriesAreRefusedBySolve) {
    for (std::uint8_t* flag : {&bModelLinearGeometry, &bModelExternalLoading, &bModelGeometry282,
                               &bModelElectrophoresis}) {
        platform::headless::Session session;
        ScanSet set({3600}, 50000, 6.0, 7.2, 0.01);
        CLammIdeal lamm;
        Prepare(lamm, set, {.D = 0});
        *flag = 1;
        const std::string text = NumericalFailureText([&] { lamm.Solve(); });
        *flag = 0;
        EXPECT_EQ(text,
                  "this simulation solves sector-shaped cells only: choose a model without the "
                  "linear, external-loading or other cell geometry in the Model menu");
    }
}

// The ratio 0 is accepted only for D = 0. ApplyTo comes after SetGeometryAndSpecies because the
// answer depends on the D set there.
TEST(LammNumericalControl, FrictionalRatioZeroNeedsNoDiffusion) {
    CLammIdeal withD;
    withD.SetGeometryAndSpecies(4, 6e-7, 6.0, 7.2, 1, 6.1f, 7.1f);
    NumericalControl control;
    control.frictionalRatio = 0;
    control.ApplyTo(withD);
    EXPECT_EQ(withD.bDiscretizationSet, 0);

    CLammIdeal withoutD;
    withoutD.SetGeometryAndSpecies(4, 0, 6.0, 7.2, 1, 6.1f, 7.1f);
    control.ApplyTo(withoutD);
    EXPECT_EQ(withoutD.bDiscretizationSet, 1);
}

// Contradictory flags do not raise an error; the main scheme stays selected.
TEST(LammNumericalControl, BothSchemesSelectedKeepsTheDefault) {
    CLammIdeal lamm;
    NumericalControl control;
    control.altScheme = true;
    control.mainScheme = true;
    control.ApplyTo(lamm);
    EXPECT_EQ(lamm.bMainScheme, 1);
    EXPECT_EQ(lamm.bAltScheme, 0);
}

TEST(LammNumericalControl, GridSmallerThanThreePointsIsRefused) {
    platform::headless::Session session;
    ScanSet set({3600}, 50000, 6.0, 7.2, 0.01);
    // Tries every count from 0 up to 2, the largest one refused.
    for (int points : {0, 1, 2}) {
        CLammIdeal lamm;
        NumericalControl control;
        control.fixedPoints = points;
        Prepare(lamm, set, {}, control);
        EXPECT_EQ(lamm.bDiscretizationSet, 0) << points;
        EXPECT_EQ(NumericalFailureText([&] { lamm.Solve(); }),
                  "the grid of the Lamm equation is not set: check its settings in the Lamm "
                  "equation options")
            << points;
    }
}

TEST(LammOutput, NullOrEmptyCommonRadiiLeaveTheOutputIncomplete) {
    platform::headless::Session session;
    ScanSet set({3600}, 50000, 6.0, 7.2, 0.01);
    // One pass has a null pointer with a valid count, the other valid radii with count 0. Either
    // alone has to keep bOutputSet at 0.
    for (int points : {set.nPoints, 0}) {
        CLammIdeal lamm;
        lamm.SetIdealModel();
        lamm.SetGeometryAndSpecies(4, 0, 6.0, 7.2, 1, 6.1f, 7.1f);
        float* radii = points > 0 ? nullptr : set.radii;
        lamm.SetOutput(nullptr, nullptr, set.headers.data(), set.out, radii, points, nullptr,
                       nullptr, false, nullptr, set.nScans, 1, true, true, false, 0, false, 0,
                       false);
        // Sets a valid grid, so that the output is the only thing Solve can complain about.
        NumericalControl{}.ApplyTo(lamm);
        EXPECT_EQ(lamm.bOutputSet, 0);
        EXPECT_EQ(NumericalFailureText([&] { lamm.Solve(); }),
                  "the simulation has no scans to compute: load or generate scans first");
    }
}

// Prepare passes no scan order here, so the solver builds its own, 1-based, and marks it as owned.
TEST(LammOutput, OwnScanOrderIsTheIdentity) {
    ScanSet set({300, 600, 900}, 50000, 6.0, 7.2, 0.01);
    CLammIdeal lamm;
    Prepare(lamm, set, {});
    ASSERT_EQ(lamm.bOwnScanOrder, 1);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(lamm.piScanOrder[i], i);
    }
}

TEST(LammTimeOffset, ScannerTimeFromFirstRadiusToMeniscus) {
    ScanSet set({3600}, 50000, 5.95, 7.2, 0.01);
    CLammIdeal lamm;
    lamm.SetGeometryAndSpecies(4, 0, 6.0, 7.2, 1, 6.1f, 7.1f);
    lamm.SetOutput(nullptr, nullptr, set.headers.data(), set.out, set.radii, set.nPoints, nullptr,
                   nullptr, false, nullptr, set.nScans, 1, true, true, true, 2.43f, false, 0, true);
    lamm.SetTimeOffset(5.95f);
    EXPECT_NEAR(lamm.fTimeOffset, 60 * 0.05 / 2.43, 1e-4);
    EXPECT_NEAR(lamm.fTimeOffset, 1.23, 0.005);
    // A scan that starts at the meniscus or beyond it gives 0, not a negative offset.
    lamm.SetTimeOffset(6.0f);
    EXPECT_EQ(lamm.fTimeOffset, 0);
    lamm.SetTimeOffset(6.05f);
    EXPECT_EQ(lamm.fTimeOffset, 0);
}

TEST(LammTimeOffset, NeedsTheScanningDelay) {
    ScanSet set({3600}, 50000, 5.95, 7.2, 0.01);
    CLammIdeal lamm;
    lamm.SetGeometryAndSpecies(4, 0, 6.0, 7.2, 1, 6.1f, 7.1f);
    // The same call as in the test above except for the last argument, which is false here and
    // leaves the offset at 0.
    lamm.SetOutput(nullptr, nullptr, set.headers.data(), set.out, set.radii, set.nPoints, nullptr,
                   nullptr, false, nullptr, set.nScans, 1, true, true, true, 2.43f, false, 0,
                   false);
    lamm.SetTimeOffset(5.95f);
    EXPECT_EQ(lamm.fTimeOffset, 0);
}

TEST(LammSolvent, FrictionalRatioOfACompactSphereIsOne) {
    // s and D of a sphere of 100 kDa, vbar 0.73, in water at 20 C.
    const double M = 1e5;
    const double vbar = 0.73;
    // The volume is 1.212e-19 cm^3 and the radius of the sphere 3.07e-7 cm.
    const double V = M / 6.02214076e23 * vbar;  // cm^3
    const double R = std::cbrt(3 * V / (4 * M_PI));
    // Stokes friction of the sphere. From it follow D = kT/f = 6.98e-7 cm^2/s and, with the
    // buoyant mass, s = 7.73 S. The solver gets only s and D and has to find its way back to a
    // ratio of 1.
    const double f = 6 * M_PI * 0.01002 * R;  // g/s, viscosity in poise
    const double D = 1.380649e-16 * 293.15 / f;
    const double s = M * (1 - vbar) / 6.02214076e23 / f / 1e-13;
    CLammIdeal lamm;
    lamm.SetGeometryAndSpecies(s, D, 6.0, 7.2, 1, 6.1f, 7.1f);
    lamm.SetSolvent(20, vbar, 1.0, 1.0);
    // The tolerance leaves room for slightly different physical constants and viscosity.
    EXPECT_NEAR(lamm.fFrictionalRatio, 1.0, 2e-3);
    EXPECT_FLOAT_EQ(lamm.fVbarRho, 0.73f);
}

TEST(LammSolvent, FrictionalRatioIsZeroWithoutAMass) {
    CLammIdeal lamm;
    // The mass follows from s / D, so D = 0 gives no finite one and the ratio is set to 0.
    lamm.SetGeometryAndSpecies(4, 0, 6.0, 7.2, 1, 6.1f, 7.1f);
    lamm.SetSolvent(20, 0.73, 1.0, 1.0);
    EXPECT_EQ(lamm.fFrictionalRatio, 0);
    lamm.SetGeometryAndSpecies(-1, 1e-7, 6.0, 7.2, 1, 6.1f, 7.1f);
    lamm.SetSolvent(20, 0.73, 1.0, 1.0);  // flotation with v rho < 1: negative mass
    EXPECT_EQ(lamm.fFrictionalRatio, 0);
}

// A template with every setting that shapes a solution without a scheme.
void PrepareTemplate(CLammIdeal& tmpl, ScanSet& set) {
    NumericalControl control;
    control.fixedPoints = 241;
    Prepare(tmpl, set, {.s = 4, .D = 0}, control);
    tmpl.SetZoneLoading(true, 0.3f, false);
    tmpl.SetStartTime(12);
    tmpl.SetRadialMagnificationGradient(true, 1.05f);
    tmpl.SetSignalTimeDrift(true, true, 0.01f, true, 2.0f, 0.8f);
    tmpl.SetExcitationShadow(true, 0.05f);
    tmpl.SetRadialConvolution(true, 0.01f, 2.0f);
    // These arrays end with the function while Solve runs later, so the schedule must not depend
    // on them after the call.
    const float start[] = {0, 0, 900};
    const float rpm[] = {0, 40000, 50000};
    const float accel[] = {0, 300, 300};
    // ASSERT_TRUE leaves the function with a plain return, which is why this helper has to return
    // void.
    ASSERT_TRUE(tmpl.SetSpeedSchedule(2, start, rpm, accel, 0));
}

TEST(LammCopySettings, ACopySolvesExactlyLikeItsTemplate) {
    platform::headless::Session session;
    ScanSet set({600, 1800, 3600}, 50000, 5.95, 7.25, 0.005);
    ScanSet copySet({600, 1800, 3600}, 50000, 5.95, 7.25, 0.005);
    CLammIdeal tmpl;
    PrepareTemplate(tmpl, set);
    // Declared after the template and so destroyed before it, which matters because the copy
    // borrows the template's scan order.
    CLammIdeal copy;
    copy.CopySettings(tmpl);
    // The settings are copied, but not the output or the grid. The scan order is the same pointer
    // and is not owned, so the copy will not free it.
    EXPECT_EQ(copy.bOutputSet, 0);
    EXPECT_EQ(copy.bOwnScanOrder, 0);
    EXPECT_EQ(copy.piScanOrder, tmpl.piScanOrder);
    EXPECT_EQ(copy.bGridAllocated, 0);
    EXPECT_EQ(copy.fStartTime, 12);
    // Supplies the output and radii the copy lacks. Separate rows are needed to compare the two
    // solutions.
    copy.SetSpecies(4, 0, copySet.out, copySet.radii, copySet.nPoints, nullptr, nullptr);
    ASSERT_EQ(tmpl.Solve(), kLammSolved);
    ASSERT_EQ(copy.Solve(), kLammSolved);
    for (int i = 1; i <= set.nScans; ++i) {
        // Compares bytes, not values within a tolerance: both run the same steps on the same
        // settings, so even the last bit has to agree. Column 0 is not part of a row.
        EXPECT_EQ(std::memcmp(&set.out[i][1], &copySet.out[i][1], set.nPoints * sizeof(float)), 0)
            << "scan " << i;
    }
    // Each solver has its own schedule and kernel, so destroying one cannot take them from the
    // other.
    EXPECT_NE(copy.pStepStart, tmpl.pStepStart);
    EXPECT_NE(copy.pConvolutionKernel, tmpl.pConvolutionKernel);
}

TEST(LammCopySettings, ACopyOwnsItsInitialProfile) {
    platform::headless::Session session;
    ScanSet set({600}, 50000, 6.0, 7.2, 0.01);
    ScanSet copySet({600}, 50000, 6.0, 7.2, 0.01);
    // 21 elements for 20 points, because the profile is passed 1-based.
    std::vector<float> r(21), c(21);
    for (int i = 1; i <= 20; ++i) {
        // Runs from 5.9 to 5.9 + 19 * 0.07 = 7.23 cm and so covers the cell from 6.0 to 7.2 cm on
        // both sides.
        r[i] = static_cast<float>(5.9 + (i - 1) * 0.07);
        c[i] = static_cast<float>(0.1 * i);
    }
    // Held by pointer so that it can be destroyed before the copy solves.
    auto tmpl = std::make_unique<CLammIdeal>();
    NumericalControl control;
    control.fixedPoints = 121;
    // With s and D both 0 nothing moves, so the output shows the initial profile itself.
    Prepare(*tmpl, set, {.s = 0, .D = 0}, control);
    ASSERT_TRUE(tmpl->SetInitialProfile(20, r.data(), c.data()));
    ASSERT_EQ(tmpl->Solve(), kLammSolved);
    CLammIdeal copy;
    copy.CopySettings(*tmpl);
    tmpl.reset();  // the copy keeps its own profile; the scan order was the template's
    // Replaces the borrowed order, which went with the template. One scan needs only entry 1, and
    // the array has to live until Solve is done.
    int order[] = {0, 1};
    copy.piScanOrder = order;
    copy.SetSpecies(0, 0, copySet.out, copySet.radii, copySet.nPoints, nullptr, nullptr);
    ASSERT_EQ(copy.Solve(), kLammSolved);
    EXPECT_EQ(std::memcmp(&set.out[1][1], &copySet.out[1][1], set.nPoints * sizeof(float)), 0);
}

}  // namespace
