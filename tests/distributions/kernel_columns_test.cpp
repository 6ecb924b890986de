// Kernel columns: a solver profile stored or added onto the common grid (or
// the first scan's radii in a forward simulation), and the closed-form step
// function (table): boundary inclusion, floating and s = 0, the zone band,
// the scan-time correction and its absence, electrophoresis, and the
// compressible solvent against the incompressible one.
#include "distributions/kernel_columns.h"

#include <cmath>

#include "data/scan_file.h"
#include "grid_fixture.h"
#include "state/lamm_option_settings.h"
#include "state/local_solvent_params.h"

namespace {

using distribution_test::GridTest;

class KernelColumns : public GridTest {
  protected:
    KernelColumns() {
        nKernelComponents = 2;
        EXPECT_TRUE(AllocKernelArrays(2, nScans, nGridPoints));
        iCurrentKernelComponent = 2;
        bSimulateTimeResolution = 0;
        bSimulateRadialResolution = 0;
        profileR.assign(201, 0);
        profileC.assign(201, 0);
        for (int j = 1; j <= 200; ++j) {
            profileR[j] = 5.9 + 1.4 * (j - 1) / 199;
            profileC[j] = Linear(profileR[j]);
        }
    }
    ~KernelColumns() override {
        dStepRate = dStepSpeciesS = 0;
        iCurrentKernelComponent = 0;
    }
    static double Linear(double r) { return 0.5 + 2 * (r - 6); }

    std::vector<double> profileR, profileC;
};

// Added twice, the column is twice the profile; stored, once the profile
// (a linear profile interpolates exactly); other columns stay empty.
TEST_F(KernelColumns, ProfilesStoredAndAdded) {
    AddToKernelScan(3, profileR.data(), profileC.data(), 200);
    AddToKernelScan(3, profileR.data(), profileC.data(), 200);
    StoreKernelScan(4, profileR.data(), profileC.data(), 200);
    for (int k = 1; k <= nGridPoints; ++k) {
        EXPECT_NEAR(ContiKernel[2][3][k], 2 * Linear(radii[k]), 1e-5);
        EXPECT_NEAR(ContiKernel[2][4][k], Linear(radii[k]), 1e-5);
        EXPECT_EQ(ContiKernel[1][3][k], 0);
        EXPECT_EQ(ContiKernel[2][2][k], 0);
    }
    iCurrentKernelComponent = 3;
    StoreKernelScan(1, profileR.data(), profileC.data(), 200);
    StoreKernelScan(9, profileR.data(), profileC.data(), 200);
}

// A forward simulation lays the columns on the first scan's own radii and
// point count.
TEST_F(KernelColumns, ForwardSimulationUsesTheFirstScansRadii) {
    const auto keep = modeltest::Keep<std::vector<float*>>(ppRadius);
    std::vector<float> own(13, 0);
    for (int k = 1; k <= 12; ++k) {
        own[k] = 6.05f + 0.1f * (k - 1);
    }
    ppRadius.assign(nScans + 1, nullptr);
    ppRadius[1] = own.data();
    pScanHeaders[1].nPoints = 12;
    bContiForwardSimulation = 1;
    ASSERT_TRUE(AllocKernelArrays(2, nScans, 12));
    StoreKernelScan(2, profileR.data(), profileC.data(), 200);
    for (int k = 1; k <= 12; ++k) {
        EXPECT_NEAR(ContiKernel[2][2][k], Linear(own[k]), 1e-5);
    }
}

// The two-dimensional models have a column for every point of the s by f/f0
// grid, beyond the nKernelComponents s values; none beyond the block.
TEST_F(KernelColumns, TwoDimensionalGridPointsHaveColumns) {
    ASSERT_TRUE(AllocKernelArrays(6, nScans, nGridPoints));
    for (int c : {5, 6, 7}) {
        iCurrentKernelComponent = c;
        StoreKernelScan(1, profileR.data(), profileC.data(), 200);
    }
    for (int k = 1; k <= nGridPoints; ++k) {
        EXPECT_NEAR(ContiKernel[5][1][k], Linear(radii[k]), 1e-5);
        EXPECT_NEAR(ContiKernel[6][1][k], Linear(radii[k]), 1e-5);
    }
    EXPECT_EQ(KernelArrayCount(), 6);
    FreeKernelArrays(6);
    EXPECT_EQ(KernelArrayCount(), 0);
}

struct StepCase {
    const char* name;
    double rate;  // dStepRate
    double time;  // s
    std::uint8_t zone, electro, timeCorrection;
    float scanSpeed;               // cm/min
    std::vector<float> radii;      // cm
    std::vector<double> expected;  // signal of amplitude 2
};

// A time at which a boundary leaving the meniscus (6.0 cm) at rate m lies
// exactly on the radius r, as the kernel computes it.
double TimeOfBoundaryAt(double m, float r) {
    double t = std::log(double(r) / 6) / m;
    for (int i = 0; i < 1000 && 6 * std::exp(m * t) != double(r); ++i) {
        t = std::nextafter(t, 6 * std::exp(m * t) < double(r) ? 2 * t : 0.0);
    }
    EXPECT_EQ(6 * std::exp(m * t), double(r));
    return t;
}

// Meniscus 6.0, bottom 7.2, lamella 0.5 cm, amplitude 2.
TEST_F(KernelColumns, StepFunctionTable) {
    LamellaWidth.fValue = 0.5f;
    const double m = 1e-4, t = 1000;
    const double rb = 6 * std::exp(m * t), plateau = 2 * std::exp(-2 * m * t);
    const double v = 3.0 / 60, dt = (rb - 6) / v, rbc = 6 * std::exp(m * (t + dt));
    const double ac = 2 * std::exp(-2 * m * (t + dt));
    const double tAt = TimeOfBoundaryAt(m, 6.5f), plateauAt = 2 * std::exp(-2 * m * tAt);
    const StepCase cases[] = {
        {"sedimenting, radius exactly at the boundary",
         m,
         tAt,
         0,
         0,
         0,
         0,
         {std::nextafter(6.5f, 0.0f), 6.5f, 7.0f},
         {0, plateauAt, plateauAt}},
        {"sedimenting, radius at the boundary (t = 0)",
         m,
         0,
         0,
         0,
         0,
         0,
         {5.99f, 6.0f, 6.5f},
         {0, 2, 2}},
        {"sedimenting", m, t, 0, 0, 0, 0, {6.1f, 6.7f, 7.1f}, {0, plateau, plateau}},
        {"s = 0: plateau up to the bottom", 0, t, 0, 0, 0, 0, {6.0f, 7.2f, 7.25f}, {2, 2, 0}},
        {"floating",
         -m,
         t,
         0,
         0,
         0,
         0,
         {6.2f, static_cast<float>(7.2 * std::exp(-m * t) - 0.01), 7.19f},
         {2 * std::exp(2 * m * t), 2 * std::exp(2 * m * t), 0}},
        {"zone band [r_b, r_e) at t = 0",
         m,
         0,
         1,
         0,
         0,
         0,
         {6.0f, 6.25f, 6.5f, 6.75f},
         {2, 2, 0, 0}},
        {"scan-time correction without speed", m, t, 0, 0, 1, 0, {6.1f, 6.7f}, {0, plateau}},
        {"scan-time correction with a negative speed",
         m,
         t,
         0,
         0,
         1,
         -3.0f,
         {6.1f, 6.7f},
         {0, plateau}},
        {"scan-time correction",
         m,
         t,
         0,
         0,
         1,
         3.0f,
         {float(rbc) - 0.01f, float(rbc) + 0.01f, 7.0f},
         {0, ac * std::exp(-2 * m * (double(float(rbc) + 0.01f) - 6) / v),
          ac * std::exp(-2 * m * (double(7.0f) - 6) / v)}},
        {"electrophoresis", 2e-4, t, 0, 1, 0, 0, {6.15f, 6.25f}, {0, 2}},
    };
    for (const StepCase& c : cases) {
        dStepRate = c.rate;
        bModelZone = c.zone;
        bModelElectroLsgV = c.electro;
        bSimulateTimeResolution = c.timeCorrection;
        fScanVelocity = c.scanSpeed;
        std::vector<float> r(c.radii.size() + 1), out(c.radii.size() + 1, -1);
        std::copy(c.radii.begin(), c.radii.end(), r.begin() + 1);
        StepFunctionKernel(2, c.time, r.data(), out.data(), int(c.radii.size()));
        for (std::size_t k = 0; k < c.expected.size(); ++k) {
            EXPECT_NEAR(out[k + 1], c.expected[k], 1e-6 * std::max(1.0, c.expected[k]))
                << c.name << ", r = " << c.radii[k];
        }
    }
    bModelZone = bModelElectroLsgV = 0;
}

// A compressible solvent of zero compressibility is the incompressible
// solvent; at t = 0 every radius from the meniscus on has the amplitude.
TEST_F(KernelColumns, CompressibleSolventLimits) {
    const double s = 8, rpm = 50000;
    const double omega2 = std::pow(rpm * 2 * M_PI / 60, 2);
    std::vector<float> r(121);
    for (int k = 1; k <= 120; ++k) {
        r[k] = 6.0f + 1.19f * (k - 1) / 119;
    }
    std::vector<float> incompressible(121), compressible(121);
    dStepRate = s * 1e-13 * omega2;
    StepFunctionKernel(1.5f, 2000, r.data(), incompressible.data(), 120);
    bInhomogeneousSolvent = 1;
    LocalSolventParams.dCompressibility = 0;
    LocalSolventParams.fSolventDensity = 0.99823f;
    LocalSolventParams.fRelativeViscosity = 1;
    dStepSpeciesS = s;
    StepFunctionKernel(1.5f, 2000, r.data(), compressible.data(), 120);
    for (int k = 1; k <= 120; ++k) {
        EXPECT_NEAR(compressible[k], incompressible[k], 2e-5) << "r = " << r[k];
    }
    EXPECT_EQ(incompressible[1], 0);
    EXPECT_GT(incompressible[120], 0);

    LocalSolventParams.dCompressibility = 4.591e-4;
    StepFunctionKernel(1.5f, 0, r.data(), compressible.data(), 120);
    for (int k = 1; k <= 120; ++k) {
        EXPECT_NEAR(compressible[k], 1.5, 1e-5) << "r = " << r[k];
    }
}

}  // namespace
