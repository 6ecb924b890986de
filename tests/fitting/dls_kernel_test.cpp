// The light-scattering terms against their formulas in double precision,
// and the discrete species on loaded light-scattering data: the model of one
// sphere, its D found back from noisy g(1), and the refusal of g(2)-1.
#include "fitting/dls_kernel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "fitting/discrete_simulation.h"
#include "fitting/model_params_transfer.h"
#include "simulation_fixture.h"
#include "tests/support/dls_sphere_data.h"

namespace {

TEST(DlsKernel, ScatteringVectorAndTermsFollowTheirFormulas) {
    DlsHeader h;
    h.fAngle = 90;
    h.fRefractiveIndex = 1.33f;
    h.fWavelength = 633e-9f;
    const double q2 = DlsScatteringVectorSquared(h);
    EXPECT_NEAR(std::sqrt(q2) * 1e-9, 0.01867, 0.00001);  // per nm

    const double D = 4.3e-7;  // cm^2/s
    const int n = 40;
    std::vector<float> lag(n + 1), out(n + 1), cumulant(n + 1);
    for (int k = 1; k <= n; ++k) {
        lag[k] = float(-7 + 6.0 * (k - 1) / (n - 1));
    }
    DlsTermColumn(0.8, D, q2, lag.data(), out.data(), n);
    DlsCumulantColumn(0.8, D, 0.0, 0.0, q2, lag.data(), cumulant.data(), n);
    for (int k = 1; k <= n; ++k) {
        const double tau = std::pow(10.0, double(lag[k]));
        const double expected = 0.8 * std::exp(-1e-4 * D * q2 * tau);
        SCOPED_TRACE(k);
        EXPECT_NEAR(out[k], expected, 1e-5 * expected + 1e-30);
        EXPECT_NEAR(cumulant[k], out[k], 1e-6 * out[k] + 1e-30);
    }

    // The cumulant form by hand at one lag: u = 1e-4 q^2 tau.
    const double mu2 = 2e-14, mu3 = 3e-21;
    const float one[] = {0, -4.0f};
    float value[2];
    DlsCumulantColumn(1.0, D, mu2, mu3, q2, one, value, 1);
    const double u = 1e-4 * q2 * 1e-4;
    EXPECT_NEAR(value[1], std::exp(-D * u) * (1 + mu2 * u * u / 2 - mu3 * u * u * u / 6), 1e-6);

    // D <= 0: a constant offset on the first lag point only.
    for (double d : {0.0, -1e-7}) {
        DlsTermColumn(0.3, d, q2, lag.data(), out.data(), n);
        EXPECT_FLOAT_EQ(out[1], 0.3f);
        for (int k = 2; k <= n; ++k) {
            EXPECT_EQ(out[k], 0.0f);
        }
    }
}

class DlsSpecies : public simtest::SimulationTest {
  protected:
    void SetUp() override {
        SimulationTest::SetUp();
        bAbsorbanceData = 0;
        bModelDlsStokesRadii = bModelDlsCumulants = 0;
        FitControl.bFitTINoise = 0;
    }
    // One species of D (cm^2/s) and loading 1; rms of data less model.
    static double Rmsd(double D) {
        DiscreteSpecies = DiscreteSpeciesRecord{};
        DiscreteSpecies.pPresent[1] = 1;
        DiscreteSpecies.pMOrD[1] = float(D * 1e7);
        DiscreteSpecies.pSpeciesConc[1] = 1;
        // The loading and the baseline held, not solved as the records'
        // load floats them.
        bLinearAmplitudes = 0;
        bLinearBaseline = 0;
        CollectModelParams();
        RunDiscreteSed(nullptr);
        double sum = 0;
        int count = 0;
        for (int s = 1; s <= nScans; ++s) {
            for (int j = 1; j <= pnPoints[s]; ++j) {
                sum += std::pow(double(ppData[s][j]) - ppFit[s][j], 2);
                ++count;
            }
        }
        return std::sqrt(sum / count);
    }
};

TEST_F(DlsSpecies, OneSphereIsModelledAndItsDFoundBackFromNoisyData) {
    const double truth = dls_data::SphereD(5);
    dls_data::Load(session.programFolder(), {{5, 1.0}}, 0.0);
    ASSERT_EQ(nScans, 2);
    EXPECT_LT(Rmsd(truth), 2e-6);
    EXPECT_TRUE(CurrentPlots.bFitCurvesValid);

    FreeDataSet();
    dls_data::Load(session.programFolder(), {{5, 1.0}}, 1e-3);
    // Golden-section search of the rmsd over D.
    double a = 0.8 * truth, b = 1.2 * truth;
    const double g = (std::sqrt(5.0) - 1) / 2;
    double c = b - g * (b - a), d = a + g * (b - a);
    double fc = Rmsd(c), fd = Rmsd(d);
    while (b - a > 1e-5 * truth) {
        if (fc < fd) {
            b = d, d = c, fd = fc, c = b - g * (b - a), fc = Rmsd(c);
        } else {
            a = c, c = d, fc = fd, d = a + g * (b - a), fd = Rmsd(d);
        }
    }
    EXPECT_NEAR((a + b) / 2, truth, 0.002 * truth);
    EXPECT_NEAR(Rmsd((a + b) / 2), 1e-3, 1e-4);
}

TEST_F(DlsSpecies, IntensityCorrelationsAreRefusedForTheDiscreteModels) {
    dls_data::Load(session.programFolder(), {{5, 1.0}}, 0.0);
    pDlsHeaders[2].bFieldAcf = 0;
    for (int s = 1; s <= nScans; ++s) {
        std::fill(ppFit[s] + 1, ppFit[s] + pnPoints[s] + 1, 0.25f);
    }
    Rmsd(dls_data::SphereD(5));
    const auto boxes = session.events(platform::headless::Event::Kind::Box);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("no field ACF"), std::string::npos);
    EXPECT_NE(boxes[0].text.find("g(1)"), std::string::npos);
    EXPECT_EQ(ppFit[1][5], 0.25f);
    EXPECT_FALSE(CurrentPlots.bFitCurvesValid);
}

}  // namespace
