// The species of the grid points: the size relations of the models (table),
// checked against the Svedberg relation and the model's own rule, the
// inclusive ranges of the bimodal and conformational models, the hybrid
// threshold, the discrete point 1, s overwritten from M, the two-dimensional
// D = 0 refusal, the refusal of a point of an s or D no particle has, vbar(M)
// given back, and the progress texts.
#include "distributions/grid_species.h"

#include <cmath>
#include <functional>

#include "grid_fixture.h"
#include "numerics/hydrodynamics.h"

namespace {

using distribution_test::GridTest;

// Checks how a grid point gets its s, D and M under each model, and the progress text shown for
// it. A test lays out three points, raises the model's flags, has the species assigned and
// compares them with the Svedberg relation, the hydrodynamics functions or a value worked out by
// hand. Flags, model parameters and grid arrays are all globals, so the table tests lower the
// flags of one case before the next one runs, while parameters set by a case can carry over to
// later ones.
class GridSpecies : public GridTest {
  protected:
    // A one-dimensional grid of three points with the given s and M values.
    void Points(std::vector<float> s, std::vector<float> m) {
        // The arrays have to be laid out before they are filled. They are 1-based and the vectors
        // 0-based, so each vector needs at least three values.
        AllocGridArrays(3);
        for (int i = 1; i <= 3; ++i) {
            ContiArrays[0][i] = s[i - 1];
            pContiGridAux[i] = m[i - 1];
        }
    }
};

// The Svedberg relation M (1 - vbar rho) / RT = s / D at 20 deg C.
void ExpectSvedberg(const GridPointSpecies& p) {
    const double buoyancy = 1 - double(SolutionParams.fVRho);
    // The gas constant is in erg/(mol K), which goes with D in cm^2/s, and 293.15 K is the 20
    // degrees the fixture gives its scans.
    const double rt = 8.31451e7 * 293.15;
    // s is in Svedberg units, hence the 1e-13. Both sides are tiny numbers, so the tolerance is a
    // fraction of the expected value. D must not be 0 here; the cases without diffusion compare D
    // directly instead.
    EXPECT_NEAR(p.M * buoyancy / rt, p.s * 1e-13 / p.D, 1e-4 * p.s * 1e-13 / p.D);
}

// The s and m of a case fill all three points before select raises the flags, and check runs while
// they are still up. Where the model derives or replaces one of the two, the case lays in 0 or an
// unlikely value such as 9 or 99, which would show if it were used.
struct SpeciesCase {
    const char* name;
    std::function<void()> select;
    int point;
    float s, m;
    std::function<void(const GridPointSpecies&)> check;
};

TEST_F(GridSpecies, SizeRelationsOfTheModels) {
    fContiFf0 = 1.25f;
    fDiscreteS = 4.5f;
    fDiscreteM = 80000;
    fDiscreteD = 5.5f;
    // Differs from the 1.25 of fContiFf0, so the mass of a bimodal point tells which of the two
    // frictional ratios was used.
    fBimodalFf0 = 2.0f;
    fBimodalSMin = 2;
    fBimodalSMax = 4;
    const SpeciesCase cases[] = {
        {"plain c(s)", [] { bModelContinuousInS = 1; }, 2, 3, 0,
         [](const GridPointSpecies& p) {
             EXPECT_EQ(p.M, CalculateM(3));
             ExpectSvedberg(p);
         }},
        {"plain c(M)", [] { bModelContinuous = 1; }, 2, 0, 50000,
         [](const GridPointSpecies& p) {
             EXPECT_EQ(p.M, 50000);
             ExpectSvedberg(p);
         }},
        {"c(M) with invariant D", [] { bModelCMInvariantD = 1; }, 2, 0, 50000,
         [](const GridPointSpecies& p) {
             // With this model fContiFf0 is taken as D in units of 1e-7 cm^2/s, so 1.25 means
             // 1.25e-7.
             EXPECT_NEAR(p.D, 1.25e-7, 1e-15);
             // No buoyancy factor appears, so the grid's M counts as a buoyant mass: 50000 gives
             // about 2.564 S. ExpectSvedberg would apply the factor a second time and does not fit
             // here.
             EXPECT_NEAR(p.s, 1e13 * 50000 * 1.25e-7 / (293.15 * 8.31451e7), 1e-9);
         }},
        {"bimodal, s at its minimum", [] { bModelBimodal = 1; }, 2, 2, 0,
         [](const GridPointSpecies& p) {
             // Both ends of the bimodal range belong to it: s = 2 and s = 4 use the ratio 2.0,
             // while 4.01 falls back to CalculateM.
             EXPECT_EQ(p.M, CalculateMff02(2, 2.0f));
             ExpectSvedberg(p);
         }},
        {"bimodal, s at its maximum", [] { bModelBimodal = 1; }, 2, 4, 0,
         [](const GridPointSpecies& p) { EXPECT_EQ(p.M, CalculateMff02(4, 2.0f)); }},
        {"bimodal, s above", [] { bModelBimodal = 1; }, 2, 4.01f, 0,
         [](const GridPointSpecies& p) { EXPECT_EQ(p.M, CalculateM(4.01f)); }},
        {"conformational at its maximum",
         [] {
             bModelConformational = 1;
             fConformationalM = 123456;
             fConformationalSMin = 1;
             // The upper end is included, so s = 3 gets the fixed mass. The next case sets no
             // range of its own and relies on this one to have its 3.5 lie above it.
             fConformationalSMax = 3;
         },
         2, 3, 0,
         [](const GridPointSpecies& p) {
             EXPECT_EQ(p.M, 123456);
             ExpectSvedberg(p);
         }},
        {"conformational above", [] { bModelConformational = 1; }, 2, 3.5f, 0,
         [](const GridPointSpecies& p) { EXPECT_EQ(p.M, CalculateM(3.5f)); }},
        {"hybrid at the threshold",
         [] {
             bModelHybrid = 1;
             // The threshold itself still belongs to the diffusing part: s = 3 gets a D, and only
             // a larger s is a step function with D = 0.
             dHybridLsgThreshold = 3;
         },
         2, 3, 0,
         [](const GridPointSpecies& p) {
             EXPECT_GT(p.D, 0);
             ExpectSvedberg(p);
         }},
        {"hybrid above the threshold", [] { bModelHybrid = 1; }, 2, 3.001f, 0,
         [](const GridPointSpecies& p) { EXPECT_EQ(p.D, 0); }},
        {"hybrid discrete point 1",
         [] {
             bModelHybrid = 1;
             bHybridDiscreteComponent = 1;
         },
         1, 9, 0,
         [](const GridPointSpecies& p) {
             // Point 1 takes the s and M of the discrete component in place of the 9 laid into the
             // grid. It gets a D although 4.5 is above the threshold of 0 in force here.
             EXPECT_FLOAT_EQ(p.s, 4.5f);
             EXPECT_EQ(p.M, 80000);
             ExpectSvedberg(p);
             // The component is also written into the grid arrays, so code that reads the grid
             // later sees 4.5 and not 9.
             EXPECT_FLOAT_EQ(ContiArrays[0][1], 4.5f);
             EXPECT_EQ(pContiGridAux[1], 80000);
         }},
        {"ls-g*(s)", [] { bModelLsGStar = 1; }, 2, 3, 0,
         [](const GridPointSpecies& p) {
             EXPECT_EQ(p.D, 0);
             EXPECT_EQ(p.s, 3);
         }},
        {"c(s) plus discrete by D", [] { bModelContiSPlusDiscrete = 1; }, 1, 9, 0,
         [](const GridPointSpecies& p) {
             EXPECT_FLOAT_EQ(p.s, 4.5f);
             // fDiscreteD is in units of 1e-7 cm^2/s, so 5.5 becomes 5.5e-7. Here s and D are
             // given and M follows from them; in the next case M is given and D follows.
             EXPECT_NEAR(p.D, 5.5e-7, 1e-13);
             ExpectSvedberg(p);
         }},
        {"c(s) plus discrete by M",
         [] {
             bModelContiSPlusDiscrete = 1;
             bDiscreteComponentByMass = 1;
         },
         1, 9, 0,
         [](const GridPointSpecies& p) {
             EXPECT_EQ(p.M, 80000);
             ExpectSvedberg(p);
         }},
        {"c(s) with invariant D", [] { bModelContiSInvariantD = 1; }, 2, 3, 0,
         [](const GridPointSpecies& p) {
             EXPECT_NEAR(p.D, double(fInvariantD) * 1e-7, 1e-13);
             ExpectSvedberg(p);
         }},
        {"f(M) scaling law overwrites s",
         [] {
             bModelFMScaling = 1;
             fScalingKs = 0.01f;
             fScalingBs = 0.6f;
         },
         2, 99, 50000,
         [](const GridPointSpecies& p) {
             // 0.01 x 50000^0.6 is about 6.6 S, which replaces the 99 in the grid as well as in
             // the species.
             EXPECT_NEAR(p.s, 0.01 * std::pow(50000.0, 0.6), 1e-4 * p.s);
             EXPECT_FLOAT_EQ(ContiArrays[0][2], float(p.s));
             ExpectSvedberg(p);
         }},
        {"f(M) without diffusion",
         [] {
             bModelFMScaling = 1;
             bFMNoDiffusion = 1;
         },
         2, 99, 50000, [](const GridPointSpecies& p) { EXPECT_EQ(p.D, 0); }},
    };
    for (const SpeciesCase& c : cases) {
        // The arrays are laid out anew for each case, because some models write into them.
        Points({c.s, c.s, c.s}, {c.m, c.m, c.m});
        c.select();
        GridPointSpecies p;
        SCOPED_TRACE(c.name);
        // A failed assertion leaves the test with the case's flags still up; the fixture's
        // destructor lowers them.
        ASSERT_TRUE(AssignGridPointSpecies(c.point, p));
        c.check(p);
        // Holds for every model in the table: the s of the species and the s in the grid agree,
        // whether it was read from there or written back.
        EXPECT_FLOAT_EQ(ContiArrays[0][c.point], float(p.s));
        // Only the flags that the cases raise are listed. A new case with another flag has to add
        // it here, or its model stays on for the cases after it.
        for (std::uint8_t* flag :
             {&bModelContinuousInS, &bModelContinuous, &bModelCMInvariantD, &bModelBimodal,
              &bModelConformational, &bModelHybrid, &bHybridDiscreteComponent, &bModelLsGStar,
              &bModelContiSPlusDiscrete, &bDiscreteComponentByMass, &bModelContiSInvariantD,
              &bModelFMScaling, &bFMNoDiffusion}) {
            *flag = 0;
        }
        dHybridLsgThreshold = 0;
    }
}

// c(s,ff0) with one discrete component of M = 0: D = 0 at point 1 is refused
// with its box; with a mass it gets D, the Stokes radius and f/f0.
TEST_F(GridSpecies, TwoDimensionalDiscretePoint) {
    bModelCsFf0Discrete = 1;
    Range(1, 5, 3);
    fFf0Min = 1.2f;
    fFf0Max = 1.6f;
    fFf0Count = 2;
    // Three s values times two frictional ratios.
    n2DComponents = 6;
    ASSERT_TRUE(SetupContiGrid());
    fDiscreteS = 2;
    fDiscreteM = 0;
    GridPointSpecies p;
    EXPECT_FALSE(AssignGridPointSpecies(1, p));
    const auto boxes = session.events(platform::headless::Event::Kind::Box);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "error: D = 0 encountered species #1");
    EXPECT_EQ(boxes[0].caption, "GRID OF THE DISTRIBUTION");

    // The grid is not set up again: the refused point is assigned once more with a mass, which
    // shows that a refusal does not spoil a later attempt.
    fDiscreteM = 30000;
    ASSERT_TRUE(AssignGridPointSpecies(1, p));
    EXPECT_EQ(p2DS[1], 2);
    EXPECT_EQ(p2DMass[1], 30000);
    ExpectSvedberg(p);
    EXPECT_GT(p2DRh[1], 0);
    EXPECT_EQ(p2DFf0[1], FrictionalRatioFromMandS(30000, 2, 0.73f, 1.0f, 1.0f));
    // Point 4 is not the discrete one, so its species has to match the mass and D in the
    // two-dimensional arrays.
    ASSERT_TRUE(AssignGridPointSpecies(4, p));
    EXPECT_EQ(p.M, p2DMass[4]);
    EXPECT_FLOAT_EQ(float(p.D), p2DD[4]);
}

// A grid point whose species no particle matches ends the assignment with
// one box naming it, before any kernel is computed: c(s) with an invariant
// D of -1 (in 1e-7 cm^2/s), and c(Mbuoyant) whose largest buoyant mass of
// 1e30 g/mol gives an s of about 4e25 S.
TEST_F(GridSpecies, APointNoParticleMatchesIsRefused) {
    struct Case {
        const char* name;
        std::function<void()> select;
        std::vector<float> s, m;
        const char* text;
    };
    const Case cases[] = {
        {"c(s) with invariant D -1",
         [] {
             bModelContiSInvariantD = 1;
             // All three points would fail with this D, yet only one box naming point 1 is
             // expected: the assignment stops at the first refusal.
             fInvariantD = -1;
         },
         {2, 4, 6},
         {0, 0, 0},
         "grid point #1 has D = -1e-07 cm^2/s: a diffusion coefficient below 0 fits no particle; "
         "check the values of the model in Parameters"},
        {"c(Mbuoyant) up to 1e30",
         [] {
             bModelContinuous = 1;
             bModelCMInvariantD = 1;
             // This is D = 5e-7 cm^2/s, so the masses 1e4 and 1e5 give about 2 and 21 S and pass.
             // Only the third point goes beyond the limit of 1e6 S, and the box has to name that
             // one.
             fContiFf0 = 5;
         },
         {0, 0, 0},
         {1e4f, 1e5f, 1e30f},
         "grid point #3 has s = "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lowered before select, so that a case never runs with the model of the one before it.
        bModelContiSInvariantD = bModelContinuous = bModelCMInvariantD = 0;
        c.select();
        Points(c.s, c.m);
        // Without this the count of boxes below would include the box of the previous case.
        session.clearTranscript();
        std::vector<GridPointSpecies> species;
        EXPECT_FALSE(AssignGridSpecies(3, species));
        const auto boxes = session.events(platform::headless::Event::Kind::Box);
        ASSERT_EQ(boxes.size(), 1u);
        // Searching backwards from position 0 can match only at the start, so this compares a
        // prefix; the text of the second case stops before the computed number.
        EXPECT_EQ(boxes[0].text.rfind(c.text, 0), 0u) << boxes[0].text;
        EXPECT_EQ(boxes[0].caption, "GRID OF THE DISTRIBUTION");
    }
    // The transcript is cleared only at the start of a case, so it still holds the box of the last
    // one. The case with the huge mass has to stay last in the table.
    const auto boxes = session.events(platform::headless::Event::Kind::Box);
    EXPECT_NE(boxes[0].text.find("S, beyond what any particle has (-1e+06 to 1e+06 S)"),
              std::string::npos)
        << boxes[0].text;
    bModelContiSInvariantD = bModelContinuous = bModelCMInvariantD = 0;
}

// The vbar(M) model sets each point's vbar while it is computed and the loop
// gives SolutionParams back.
TEST_F(GridSpecies, VbarOfMassIsGivenBack) {
    bModelVbarM = 1;
    // The fixture's keep_ does not list these three, so they are kept here and given back when the
    // test ends.
    const auto keep =
        modeltest::Keep<double, double, int>(dVbarOfMOffset, dVbarOfMIncrement, iVbarOfMScale);
    dVbarOfMOffset = 0.6;
    dVbarOfMIncrement = 0.05;
    iVbarOfMScale = 3;
    Points({0, 0, 0}, {1e4f, 1e5f, 1e6f});
    const SolutionParamsRecord before = SolutionParams;
    std::vector<GridPointSpecies> species;
    ASSERT_TRUE(AssignGridSpecies(3, species));
    // Compared exactly, since the old values have to be put back and not computed again. fVRho is
    // checked too because the buoyancy is taken from it.
    EXPECT_EQ(SolutionParams.fVbar, before.fVbar);
    EXPECT_EQ(SolutionParams.fVRho, before.fVRho);
    for (int i = 1; i <= 3; ++i) {
        // Scale 3 stands for the cube root of M in kDa: 1e4 gives 0.6 + 0.05 x 2.154 = 0.708, and
        // 1e6 gives 0.6 + 0.05 x 10 = 1.1.
        EXPECT_NEAR(species[i].vbar, 0.6 + 0.05 * std::cbrt(pContiGridAux[i] / 1000.0), 1e-6);
    }
    EXPECT_GT(species[3].vbar, species[1].vbar);
}

// The progress texts of the grid points, and when a run shows them.
TEST_F(GridSpecies, ProgressTexts) {
    GridPointSpecies p;
    p.s = 2.5;
    p.D = 6.1e-7;
    p.M = 45000;
    bModelContinuousInS = 1;
    // The species is filled by hand and no grid is laid out. The comparison is exact, so the
    // spaces at the end of a text count as well.
    EXPECT_EQ(GridPointProgressText(3, p, 500),
              "solving Lamm equation for s = 2.500 S (D=6.100e-07 cm^2/sec, M=45000), n=500    ");
    bModelContinuousInS = 0;
    bModelLsGStar = 1;
    EXPECT_EQ(GridPointProgressText(3, p, 500), "stepfunctions for s = 2.500S ");
    bModelLsGStar = 0;
    bModelContiV = 1;
    EXPECT_EQ(GridPointProgressText(3, p, 500),
              "simulating for v = 2.500 (D=6.100e-07 cm^2/sec)    ");
    EXPECT_TRUE(ShowsGridPointProgress());
    // The same model shows no progress once a fit is running.
    FitControl.bFitRunning = 1;
    EXPECT_FALSE(ShowsGridPointProgress());
    FitControl.bFitRunning = 0;
    bModelContiV = 0;
    bModelHybrid = 1;
    bHybridDiscreteComponent = 1;
    // The discrete point 1 has its own form of the text, without the n at the end.
    EXPECT_EQ(GridPointProgressText(1, p, 500),
              "solving Lamm equation for s = 2.500 S (D=6.100e-07 cm^2/sec, M=45000)    ");
    bHybridDiscreteComponent = 0;
    bModelHybrid = 0;
    bModelContinuous = 1;
    EXPECT_EQ(GridPointProgressText(3, p, 200),
              "solving Lamm equation for M = 45000 Da (D=6.100e-07 cm^2/sec, s=2.500S), n=200    ");
    // No fit is running here, so it is the model that keeps the progress from being shown.
    EXPECT_FALSE(ShowsGridPointProgress());
}

// The progress texts of the remaining models (table): the hybrid's Lamm
// solutions up to and at its threshold and its step functions above it, ls-g*(s)
// plus a discrete point 1, and light scattering.
TEST_F(GridSpecies, ProgressTextsOfEachModel) {
    Points({2.5f, 2.5f, 2.5f}, {0, 0, 0});
    // Only the light-scattering text prints this grid value, as its log10 of the radius; the other
    // texts take their numbers from the species.
    ContiArrays[0][2] = -8.25f;
    const char* lamm =
        "solving Lamm equation for s = 2.500 S (D=6.100e-07 cm^2/sec, M=45000), n=300    ";
    const char* steps = "stepfunctions for s = 2.500S ";
    const char* discrete =
        "solving Lamm equation for s = 2.500 S (D=6.100e-07 cm^2/sec, M=45000)    ";
    // The threshold is compared with the species' s of 2.5: at 3 and at 2.5 the text is that of a
    // Lamm solution, at 2 that of a step function. Point 1 of the plain hybrid is no exception,
    // while ls-g*(s) plus discrete treats it as the discrete component.
    const struct {
        std::vector<std::uint8_t*> flags;
        double threshold;
        int point;
        const char* text;
    } cases[] = {
        {{&bModelHybrid}, 3, 2, lamm},
        {{&bModelHybrid}, 2.5, 2, lamm},
        {{&bModelHybrid}, 2, 2, steps},
        {{&bModelHybrid}, 2, 1, steps},
        {{&bModelLsgStarPlusDiscrete}, 0, 1, discrete},
        {{&bModelLsgStarPlusDiscrete}, 0, 2, steps},
        {{&bModelBimodalPlusDiscrete}, 0, 2, lamm},
        {{&bModelContiSInvariantD}, 0, 2, lamm},
        {{&bModelContiSPlusDiscrete},
         0,
         2,
         "solving Lamm equation for M = 45000 Da (D=6.100e-07 cm^2/sec, s=2.500S), n=300    "},
        {{&bDlsData, &bModelDlsRh},
         0,
         2,
         "simulating for D = 6.100e-07 cm^2/sec (log10(rh/cm) = -8.250e+00)    "},
    };
    GridPointSpecies p;
    p.s = 2.5;
    p.D = 6.1e-7;
    p.M = 45000;
    for (const auto& c : cases) {
        for (std::uint8_t* flag : c.flags) {
            *flag = 1;
        }
        dHybridLsgThreshold = c.threshold;
        // An expectation and not an assertion, so the loop goes on after a mismatch and the flags
        // below are still lowered; the fixture does not lower bDlsData.
        EXPECT_EQ(GridPointProgressText(c.point, p, 300), c.text)
            << "threshold " << c.threshold << ", point " << c.point;
        for (std::uint8_t* flag : c.flags) {
            *flag = 0;
        }
    }
    dHybridLsgThreshold = 0;
}

}  // namespace
