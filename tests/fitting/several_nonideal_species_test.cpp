// The nonideal sedimentation of several species through the simulation
// driver: with a vanishing concentration dependence the signal is the sum of
// the species solved apart as ideal species, weighted by their extinction
// coefficients; ahead of the boundaries each species' plateau thins by
// dc_k/dt = -2 w^2 s_k (1 - ks c_tot) c_k, whatever the others do; and
// light-scattering data are refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "data/data_set.h"
#include "fitting/discrete_simulation.h"
#include "fitting/model_params_transfer.h"
#include "simulation_fixture.h"
#include "state/association_params.h"
#include "state/model_flags.h"
#include "state/model_params.h"

namespace {

using simtest::Omega2;

struct NonidealSpecies {
    float c, s, D;  // loading (signal), S, 1e-7 cm^2/s
    float extinction = 1;
};

struct NonidealCase {
    const char* name;
    std::vector<NonidealSpecies> species;  // 1 to 3
};

class SeveralNonidealSpecies : public simtest::SimulationTest {
  protected:
    void SetUp() override {
        SimulationTest::SetUp();
        bModelDiscreteSpecies = 0;
        bModelNonidealMultiple = 1;
        dSignalPerConc = 1;
        AssocParams.bRepulsive = 1;
        std::copy(fExtinctionSpecies, fExtinctionSpecies + 4, extinction_.begin());
    }
    void TearDown() override {
        bModelNonidealMultiple = 0;
        dSignalPerConc = signalPerConc_;
        AssocParams = assoc_;
        std::copy(extinction_.begin(), extinction_.end(), fExtinctionSpecies);
        SimulationTest::TearDown();
    }

    // The model's slots: species 1 in slots 1, 5, 9, log10 ks and kd in 10
    // and 11, species 2 and 3 in 27-29 and 31-33.
    static void SetModel(const std::vector<NonidealSpecies>& species, float logKs, float logKd) {
        CollectModelParams();
        float* v = ModelParams.pValue;
        v[1] = species[0].D;
        v[5] = species[0].s;
        v[9] = species[0].c;
        v[10] = logKs;
        v[11] = logKd;
        for (int k = 2; k <= 3; ++k) {
            const int first = k == 2 ? 27 : 31;
            const bool present = species.size() >= static_cast<std::size_t>(k);
            v[first] = present ? species[k - 1].c : 0;
            v[first + 1] = present ? species[k - 1].s : 1;
            v[first + 2] = present ? species[k - 1].D : 1;
        }
        for (std::size_t k = 0; k < species.size(); ++k) {
            fExtinctionSpecies[k + 1] = species[k].extinction;
        }
    }

    // The ideal species one at a time by the discrete-species model, each at
    // the loading of its signal, summed.
    static std::vector<std::vector<float>> IdealSum(const std::vector<NonidealSpecies>& species) {
        const std::uint8_t nonideal = bModelNonidealMultiple;
        bModelNonidealMultiple = 0;
        bModelDiscreteSpecies = 1;
        std::vector<std::vector<float>> sum;
        for (const NonidealSpecies& sp : species) {
            DiscreteSpecies = DiscreteSpeciesRecord{};
            CollectModelParams();
            ModelParams.pValue[1] = sp.D;
            ModelParams.pValue[5] = sp.s;
            ModelParams.pValue[9] = sp.c * sp.extinction;
            DiscreteSpecies.pPresent[1] = 1;
            RunDiscreteSed(nullptr);
            const std::vector<std::vector<float>> one = Fits();
            if (sum.empty()) {
                sum = one;
                continue;
            }
            for (int i = 1; i <= nScans; ++i) {
                for (std::size_t j = 0; j < one[i].size(); ++j) {
                    sum[i][j] += one[i][j];
                }
            }
        }
        bModelDiscreteSpecies = 0;
        bModelNonidealMultiple = nonideal;
        return sum;
    }

  private:
    double signalPerConc_ = dSignalPerConc;
    AssociationParamsRecord assoc_ = AssocParams;
    std::array<float, 4> extinction_{};
};

std::vector<double> Times(double step, int n) {
    std::vector<double> t;
    for (int i = 1; i <= n; ++i) {
        t.push_back(step * i);
    }
    return t;
}

// ks and kd of 1e-12 per signal unit change s and D by less than 1e-12: the
// model is then the ideal species, each solved apart by the plain solver on
// its own grid. The two solvers agree to their tolerances.
TEST_F(SeveralNonidealSpecies, WithoutNonidealityTheSignalIsTheSumOfIdealSpecies) {
    const NonidealCase cases[] = {
        {"one species", {{0.8f, 4.4f, 6.0f}}},
        {"three species with extinctions",
         {{0.5f, 3.0f, 7.0f, 1.0f}, {0.3f, 6.0f, 5.0f, 2.0f}, {0.2f, 9.0f, 4.0f, 0.5f}}},
    };
    for (const NonidealCase& c : cases) {
        MakeScans(Times(600, 6), 6.0, 7.2, 0.004);
        SetModel(c.species, -12, -12);
        RunDiscreteSed(nullptr);
        ASSERT_EQ(CurrentPlots.bFitCurvesValid, 1) << c.name << session.transcriptText();
        const std::vector<std::vector<float>> nonideal = Fits();
        const std::vector<std::vector<float>> ideal = IdealSum(c.species);
        double loading = 0;
        for (const NonidealSpecies& sp : c.species) {
            loading += sp.c * sp.extinction;
        }
        // The plateau of the first scan, ahead of every boundary, holds
        // nearly the whole loading.
        EXPECT_GT(nonideal[1][(ideal[1].size() - 1) / 2], 0.9 * loading) << c.name;
        // Compared between the fitting limits, where the plain solver
        // promises its profile.
        double worst = 0;
        for (int i = 1; i <= nScans; ++i) {
            for (std::size_t j = 1; j < ideal[i].size(); ++j) {
                if (ppRadius[i][j] < FitLeftLim || ppRadius[i][j] > FitRightLim) {
                    continue;
                }
                worst =
                    std::max(worst, std::fabs(static_cast<double>(nonideal[i][j]) - ideal[i][j]));
            }
        }
        EXPECT_LE(worst / loading, 2e-3) << c.name;
        RecordProperty(
            std::string("ideal_sum_worst_relative_") + (c.species.size() == 1 ? "1" : "3"),
            std::to_string(worst / loading));
        FreeDataSet();
    }
}

// Two species share ks = 0.1 per signal unit: ahead of both boundaries each
// plateau follows dc_k/dt = -2 w^2 s_k (1 - ks (c_1 + c_2)) c_k, integrated
// here by the classical Runge-Kutta rule in steps of 1 s; the signal is
// e_1 c_1 + e_2 c_2.
TEST_F(SeveralNonidealSpecies, PlateausThinByTheSharedConcentrationLaw) {
    const std::vector<NonidealSpecies> species = {{0.9f, 4.0f, 3.0f, 1.0f},
                                                  {0.6f, 8.0f, 2.0f, 1.5f}};
    constexpr double ks = 0.1;
    const std::vector<double> times = Times(300, 6);
    MakeScans(times, 6.0, 7.2, 0.002);
    SetModel(species, -1, -8);
    RunDiscreteSed(nullptr);
    ASSERT_EQ(CurrentPlots.bFitCurvesValid, 1) << session.transcriptText();

    const double w2 = Omega2() * 1e-13;
    auto rate = [&](const std::array<double, 2>& c) {
        const double factor = 1 - ks * (c[0] + c[1]);
        return std::array<double, 2>{-2 * w2 * species[0].s * factor * c[0],
                                     -2 * w2 * species[1].s * factor * c[1]};
    };
    std::array<double, 2> c = {species[0].c, species[1].c};
    double t = 0;
    const int plateau = static_cast<int>(std::lround((6.7 - 6.0) / 0.002)) + 1;
    double worst = 0;
    for (int i = 1; i <= nScans; ++i) {
        for (; t < times[i - 1] - 0.5; t += 1) {
            auto add = [](const std::array<double, 2>& a, const std::array<double, 2>& b,
                          double h) {
                return std::array<double, 2>{a[0] + h * b[0], a[1] + h * b[1]};
            };
            const auto k1 = rate(c);
            const auto k2 = rate(add(c, k1, 0.5));
            const auto k3 = rate(add(c, k2, 0.5));
            const auto k4 = rate(add(c, k3, 1));
            for (int k = 0; k < 2; ++k) {
                c[k] += (k1[k] + 2 * k2[k] + 2 * k3[k] + k4[k]) / 6;
            }
        }
        const double signal = species[0].extinction * c[0] + species[1].extinction * c[1];
        EXPECT_NEAR(ppFit[i][plateau], signal, 2e-4) << "scan " << i;
        worst = std::max(worst, std::fabs(ppFit[i][plateau] - signal));
    }
    RecordProperty("plateau_worst_difference", std::to_string(worst));
}

// Light-scattering data have no radii to sediment along: the run is refused
// with the model command's text and the fits are not made current.
TEST_F(SeveralNonidealSpecies, LightScatteringDataAreRefused) {
    MakeScans(Times(600, 2));
    SetModel({{0.8f, 4.4f, 6.0f}}, -2, -2);
    bDlsData = 1;
    RunDiscreteSed(nullptr);
    bDlsData = 0;
    EXPECT_TRUE(session.shownBox("this model is not implemented for DLS data"));
    EXPECT_EQ(CurrentPlots.bFitCurvesValid, 0);
}

}  // namespace
