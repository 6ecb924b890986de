// The sedimenting co-solute profile on its own grid: the built-in CsCl
// functions and the polynomials, conservation of the amount, the approach to
// sedimentation equilibrium, the layered start, and the models agreeing when
// their coefficients agree. Alongside a species: its scan files, a profile
// that cannot be made, and the rotor speed of its own steps.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "lamm/cosolute_coefficients.h"
#include "lamm/cosolute_profile.h"
#include "lamm/lamm_ideal.h"
#include "lamm_fixture.h"
#include "platform/headless/headless.h"

namespace {

using lammtest::kRpm;

CosoluteModel ConstantModel(int nodes = 200) {
    CosoluteModel model;
    model.nNodes = nodes;
    model.meniscus = 6.0;
    model.bottom = 7.2;
    model.s = 0.5327;
    model.D = 2.03e-5;
    model.loading = 1.0;
    return model;
}

TEST(CosoluteCoefficients, CsClAtZeroConcentration) {
    EXPECT_NEAR(CsClSedimentationCoefficient(0), 0.5327, 1e-12);
    EXPECT_NEAR(CsClDiffusionCoefficient(0), 2.03e-5, 1e-17);
}

TEST(CosoluteCoefficients, PolynomialsBuildPowersInOrder) {
    const double constant[] = {0, 0.7};
    EXPECT_DOUBLE_EQ(EvaluatePolynomial(constant, 1, 3.0), 0.7);
    const double cubic[] = {0, 1, 2, 3, 4};
    EXPECT_DOUBLE_EQ(EvaluatePolynomial(cubic, 4, 2.0), 1 + 4 + 12 + 32);
    EXPECT_EQ(EvaluatePolynomial(nullptr, 3, 2.0), 0);
    EXPECT_EQ(EvaluatePolynomial(cubic, 0, 2.0), 0);
}

TEST(CosoluteProfile, RefusesAGridOfFewerThanThreeNodes) {
    CosoluteProfile profile;
    EXPECT_FALSE(profile.Init(ConstantModel(2), kRpm));
    EXPECT_EQ(profile.Count(), 0);
    EXPECT_TRUE(profile.Init(ConstantModel(3), kRpm));
}

TEST(CosoluteProfile, UniformGridAndLayeredStart) {
    CosoluteModel model = ConstantModel(121);
    model.layeredLoading = true;
    model.lamellaWidth = 0.1;
    CosoluteProfile profile;
    ASSERT_TRUE(profile.Init(model, kRpm));
    EXPECT_DOUBLE_EQ(profile.Radius()[1], 6.0);
    EXPECT_DOUBLE_EQ(profile.Radius()[121], 7.2);
    for (int i = 1; i <= 121; ++i) {
        const bool inLamella = profile.Radius()[i] < 6.1 - 1e-9;
        EXPECT_EQ(profile.Conc()[i], inLamella ? 0.0 : 1.0) << "node " << i;
    }
}

TEST(CosoluteProfile, IntervalOfLengthZeroChangesNothing) {
    CosoluteProfile profile;
    ASSERT_TRUE(profile.Init(ConstantModel(), kRpm));
    ASSERT_TRUE(profile.Advance(0, 100, kRpm));
    const std::vector<double> before(profile.Conc(), profile.Conc() + 201);
    ASSERT_TRUE(profile.Advance(100, 100, kRpm));
    for (int i = 1; i <= 200; ++i) {
        EXPECT_EQ(profile.Conc()[i], before[i]);
    }
}

// Both models, with and without a change of rotor speed: no flux crosses
// meniscus or bottom, so int c r dr stays what it was.
TEST(CosoluteProfile, ConservesTheAmount) {
    for (const bool dependent : {false, true}) {
        CosoluteModel model = ConstantModel();
        model.concentrationDependent = dependent;
        model.cscl = dependent;
        CosoluteProfile profile;
        ASSERT_TRUE(profile.Init(model, kRpm));
        const double start = profile.Amount();
        double t = 0;
        for (int k = 0; k < 300; ++k) {
            const double rpm = k < 100 ? 20000 + 300 * k : kRpm;
            ASSERT_TRUE(profile.Advance(t, t + 20, rpm));
            t += 20;
        }
        EXPECT_NEAR(profile.Amount() / start, 1.0, 1e-12) << (dependent ? "CsCl" : "constant");
        // The gradient has formed: more at the bottom than at the meniscus.
        EXPECT_GT(profile.Conc()[200], 1.01 * profile.Conc()[1]);
    }
}

// Long after the start the profile is the equilibrium exponential:
// ln c is linear in r^2 with slope w^2 s / (2 D).
TEST(CosoluteProfile, ReachesSedimentationEquilibrium) {
    const CosoluteModel model = ConstantModel();
    CosoluteProfile profile;
    ASSERT_TRUE(profile.Init(model, kRpm));
    double t = 0;
    for (int k = 0; k < 2000; ++k) {
        ASSERT_TRUE(profile.Advance(t, t + 1000, kRpm));
        t += 1000;
    }
    const double omega = kRpm * 2 * M_PI / 60;
    const double slope = omega * omega * model.s * 1e-13 / (2 * model.D);
    const double* r = profile.Radius();
    const double* c = profile.Conc();
    const double measured =
        (std::log(c[180]) - std::log(c[20])) / (r[180] * r[180] - r[20] * r[20]);
    EXPECT_NEAR(measured / slope, 1.0, 1e-3);
}

// With s(c) and D(c) constant the predictor and the corrector coincide with
// the Crank-Nicolson step of the constant model.
TEST(CosoluteProfile, ConstantPolynomialsMatchTheConstantModel) {
    CosoluteModel constant = ConstantModel();
    CosoluteModel polynomial = constant;
    polynomial.concentrationDependent = true;
    polynomial.sCoeffs = {constant.s};
    polynomial.dCoeffs = {constant.D};
    CosoluteProfile a;
    CosoluteProfile b;
    ASSERT_TRUE(a.Init(constant, kRpm));
    ASSERT_TRUE(b.Init(polynomial, kRpm));
    double t = 0;
    for (int k = 0; k < 50; ++k) {
        ASSERT_TRUE(a.Advance(t, t + 30, kRpm));
        ASSERT_TRUE(b.Advance(t, t + 30, kRpm));
        t += 30;
    }
    for (int i = 1; i <= 200; ++i) {
        EXPECT_NEAR(a.Conc()[i], b.Conc()[i], 1e-12) << "node " << i;
    }
}

using lammtest::NumericalControl;
using lammtest::Prepare;
using lammtest::ScanSet;

// A species with the constant co-solute model alongside, its scan files going
// to a temporary folder.
class CosoluteAlongside : public ::testing::Test {
  protected:
    void SetUp() override {
        static std::atomic<int> serial{0};
        folder_ =
            std::filesystem::temp_directory_path() /
            ("velmor_cosolute_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    // Scans every 600 s for an hour; the moving-frame scheme when asked.
    void Set(CLammIdeal& lamm, ScanSet& set, int solutionIndex, int nodes, bool movingFrame,
             float frictionalRatio = 1) {
        NumericalControl control;
        control.frictionalRatio = frictionalRatio;
        control.autoScheme = false;
        control.mainScheme = !movingFrame;
        control.altScheme = movingFrame;
        Prepare(lamm, set, {.s = 4.4, .D = 6e-7}, control);
        // Progress on, so that the files are written.
        lamm.SetOutput(nullptr, nullptr, set.headers.data(), set.out, set.radii, set.nPoints,
                       nullptr, nullptr, false, nullptr, set.nScans, solutionIndex, false, false,
                       false, 0, false, 0, false);
        const std::string path = (folder_ / "").string();
        lamm.SetSedimentingCosolute(false, false, false, 0.5327, 2.03e-5, true, nodes, false, false,
                                    1.0, true, true, 0, path.c_str(), false, nullptr, nullptr,
                                    nullptr, 0, nullptr, 0);
    }

    std::filesystem::path folder_;
    platform::headless::Session session;
};

TEST_F(CosoluteAlongside, ScanFilesAreWrittenForTheFirstSolution) {
    for (const bool movingFrame : {false, true}) {
        ScanSet set(std::vector<double>{600, 1200, 1800, 2400, 3000, 3600}, kRpm, 6.0, 7.2, 0.01);
        CLammIdeal lamm;
        Set(lamm, set, 1, 100, movingFrame);
        ASSERT_EQ(lamm.Solve(), kLammSolved) << movingFrame;
        for (int k = 1; k <= 6; ++k) {
            const std::filesystem::path file = folder_ / ("comp2_" + std::to_string(k) + ".r00");
            ASSERT_TRUE(std::filesystem::exists(file)) << file;
            std::ifstream in(file);
            std::string description;
            std::getline(in, description);
            EXPECT_NE(description.find("component 2"), std::string::npos);
        }
        // The amount of the co-solute is what was loaded.
        EXPECT_NEAR(lamm.cosolute.Amount() / ((7.2 * 7.2 - 6.0 * 6.0) / 2), 1.0, 1e-12);
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
}

TEST_F(CosoluteAlongside, OtherSolutionsWriteNoFiles) {
    ScanSet set(std::vector<double>{600, 1200}, kRpm, 6.0, 7.2, 0.01);
    CLammIdeal lamm;
    Set(lamm, set, 2, 100, false);
    ASSERT_EQ(lamm.Solve(), kLammSolved);
    EXPECT_TRUE(std::filesystem::is_empty(folder_));
}

// A co-solute grid that cannot be made ends the solve before any step, as a
// failed allocation, for both schemes that carry it.
TEST_F(CosoluteAlongside, AProfileThatCannotBeMadeIsCodeOne) {
    for (const bool movingFrame : {false, true}) {
        ScanSet set(std::vector<double>{600, 1200}, kRpm, 6.0, 7.2, 0.01);
        set.Fill(-1);
        CLammIdeal lamm;
        Set(lamm, set, 1, 2, movingFrame);
        EXPECT_EQ(lamm.Solve(), kLammGridAllocationFailed) << movingFrame;
        EXPECT_EQ(set.out[1][1], -1);
        EXPECT_EQ(lamm.nIterations, 0);
    }
}

// A frictional ratio below 0.5 makes the grid choice hold the whole grid for
// the next run of the default scheme; a run that could not start because of
// the co-solute still uses up that hold.
TEST_F(CosoluteAlongside, AProfileThatCannotBeMadeClearsTheWholeGridHold) {
    ScanSet set(std::vector<double>{600, 1200}, kRpm, 6.0, 7.2, 0.01);
    CLammIdeal lamm;
    Set(lamm, set, 1, 2, false, 0.4f);
    EXPECT_EQ(lamm.Solve(), kLammGridAllocationFailed);
    EXPECT_EQ(lamm.bHoldFullRange, 0);
}

// A co-solute solution with the density and viscosity of water leaves the
// species as in water, while the solvent factors follow the profile at every
// step.
TEST_F(CosoluteAlongside, AWaterLikeSolventLeavesTheSpeciesAsInWater) {
    for (const bool movingFrame : {false, true}) {
        ScanSet plain(std::vector<double>{1200, 2400, 3600}, kRpm, 6.0, 7.2, 0.01);
        ScanSet solvent(std::vector<double>{1200, 2400, 3600}, kRpm, 6.0, 7.2, 0.01);
        CLammIdeal a;
        Set(a, plain, 2, 100, movingFrame);
        a.bCoComponent = 0;
        CLammIdeal b;
        Set(b, solvent, 2, 100, movingFrame);
        b.bInhomogeneousSolvent = 1;
        b.bSedimentingCosolute = 1;
        ASSERT_EQ(a.Solve(), kLammSolved);
        ASSERT_EQ(b.Solve(), kLammSolved);
        for (int i = 1; i <= 3; ++i) {
            for (int j = 1; j <= plain.nPoints; ++j) {
                ASSERT_NEAR(plain.out[i][j], solvent.out[i][j], 1e-5)
                    << movingFrame << " scan " << i << " point " << j;
            }
        }
    }
}

// The concentration-dependent co-solute model reads its two coefficient
// files once, constant term first; a file that cannot be opened is reported
// and leaves its polynomial empty (evaluating to 0).
TEST_F(CosoluteAlongside, CoefficientFilesAreReadOnce) {
    const std::string sFile = (folder_ / "s.txt").string();
    const std::string dFile = (folder_ / "d.txt").string();
    std::ofstream(sFile) << "0.5327\n-0.05\n";
    std::ofstream(dFile) << "2.03e-5\n";
    CLammIdeal lamm;
    lamm.SetSedimentingCosolute(false, false, false, 0, 0, true, 100, false, true, 1.0, false,
                                false, 0, nullptr, false, sFile.c_str(), dFile.c_str(), nullptr, 0,
                                nullptr, 0);
    ASSERT_EQ(lamm.pCosoluteSCoeffs.size(), 2u);
    EXPECT_FLOAT_EQ(lamm.pCosoluteSCoeffs[0], 0.5327f);
    EXPECT_FLOAT_EQ(lamm.pCosoluteSCoeffs[1], -0.05f);
    ASSERT_EQ(lamm.pCosoluteDCoeffs.size(), 1u);
    // Already loaded: not read again.
    std::filesystem::remove(sFile);
    lamm.LoadCosoluteCoefficients();
    EXPECT_EQ(lamm.pCosoluteSCoeffs.size(), 2u);
    EXPECT_FALSE(session.shownBox("could not open"));

    CLammIdeal missing;
    missing.SetSedimentingCosolute(false, false, false, 0, 0, true, 100, false, true, 1.0, false,
                                   false, 0, nullptr, false, sFile.c_str(), dFile.c_str(), nullptr,
                                   0, nullptr, 0);
    EXPECT_TRUE(missing.pCosoluteSCoeffs.empty());
    EXPECT_TRUE(session.shownBox("could not open"));
}

// The co-solute's step takes the effective speed of its own interval and
// leaves the species' speed alone.
TEST(CosoluteRotorSpeed, IsThatOfItsOwnInterval) {
    CLammIdeal lamm;
    lamm.bRotorAcceleration = 1;
    lamm.fAccelRate = 400;
    lamm.fAccelDuration = 125;
    lamm.fFinalRpm = 50000;
    lamm.fRpm = 1234;
    EXPECT_DOUBLE_EQ(lamm.CosoluteIntervalRpm(10, 20),
                     std::sqrt((4000.0 * 4000 + 8000.0 * 8000) / 2));
    EXPECT_DOUBLE_EQ(lamm.CosoluteIntervalRpm(125, 135), 50000);
    EXPECT_EQ(lamm.fRpm, 1234);
    EXPECT_EQ(lamm.bAccelerating, 0);
    const float start[] = {0, 0, 600};
    const float rpm[] = {0, 3000, 50000};
    const float accel[] = {0, 200, 400};
    ASSERT_TRUE(lamm.SetSpeedSchedule(2, start, rpm, accel, 0));
    // 600 + 100 s into the second ramp: 43000 rpm; 20 s before, 35000 rpm.
    EXPECT_DOUBLE_EQ(lamm.CosoluteIntervalRpm(680, 700),
                     std::sqrt((35000.0 * 35000 + 43000.0 * 43000) / 2));
    EXPECT_DOUBLE_EQ(lamm.CosoluteIntervalRpm(300, 400), 3000);
    EXPECT_EQ(lamm.fRpm, 1234);
}

}  // namespace
