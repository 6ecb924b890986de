// The fit of a distribution run by noise case (table): with both noises the
// grid residual has zero mean over the fit range of every scan and over the
// scans at every fit-range point, for any amplitudes; radial-invariant noise
// alone zeroes the time-invariant profile, time-invariant noise alone the
// offsets; a linear baseline lands in Baseline and slot 15; without noise
// the baseline parameter is added as it is; a fixed buffer component enters
// with weight 1. The fits on the scans' radii are the grid model carried
// onto them.
#include "distributions/conti_fit_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "distributions/distribution_state.h"
#include "distributions/grid_arrays.h"
#include "distributions/neq_selection.h"
#include "distributions/work_blocks.h"
#include "fitting/simulation_hooks.h"
#include "numerics/grid_interpolation.h"
#include "platform/headless/headless.h"
#include "plot/main_plots.h"
#include "state/buffer_sed_params.h"
#include "state/preference_settings.h"
#include "tests/support/hook_tables_kept.h"
#include "tests/support/model_globals_guard.h"
#include "tests/support/two_species_velocity_data.h"

namespace {

constexpr int kComponents = 5;

class ContiFitValues : public ::testing::Test {
  protected:
    ContiFitValues() {
        SimulationHooks = SimulationHooksRecord{};
        SimulationHooks.transformFitForNonlinearDetection = [this] { ++transforms; };
        velocity_data::Shape shape;
        shape.scans = 6;
        shape.points = 120;
        shape.spacing = 0.01;
        shape.systematic = true;
        velocity_data::Make(shape);
        bUseMultipleThreads = 0;
        nKernelComponents = nRegComponents = kComponents;
        EXPECT_TRUE(AllocKernelArrays(kComponents, nScans, nGridPoints));
        EXPECT_TRUE(AllocNormalEquations(kComponents, nScans, nGridPoints));
        for (int c = 1; c <= kComponents; ++c) {
            for (int s = 1; s <= nScans; ++s) {
                const double position = 6.1 + 0.15 * c + 0.02 * s * c;
                for (int k = 1; k <= nGridPoints; ++k) {
                    ContiKernel[c][s][k] =
                        float(1 / (1 + std::exp(-(pGridRadius[k] - position) * 40)));
                }
            }
        }
    }
    ~ContiFitValues() override {
        FreeKernelArrays(0);
        FreeNormalEquations(0);
        FreeDataSet();
        BufferSedParams = BufferSedParamsRecord{};
        bFixedBufferComponent = 0;
        nKernelComponents = nRegComponents = 0;
    }

    // The model on the grid at scan s, point k, as the noise and amplitudes
    // now stand; component 1 with weight 1 when asked.
    static double GridModel(int s, int k, bool ti, bool ri, bool fixedFirst) {
        double model = ti ? pTINoise[k] : 0.0;
        model += ri ? pRINoise[s] : 0.0;
        model += !ti && !ri ? Baseline.fValue : 0.0;
        for (int j = 1; j <= kComponents; ++j) {
            model += (fixedFirst && j == 1 ? 1.0 : pContiSolution[j]) * ContiKernel[j][s][k];
        }
        return model;
    }

    platform::headless::Session session;
    modeltest::ModelGlobalsGuard guard;
    // The fit curves the values make are valid for the test's run only.
    modeltest::Keep<std::uint8_t, int, std::uint8_t> keep{bUseMultipleThreads, nNEQThreads,
                                                          CurrentPlots.bFitCurvesValid};
    int transforms = 0;
    HookTablesKept hooks;
};

TEST_F(ContiFitValues, FitAndNoiseByCase) {
    const struct {
        const char* name;
        bool ti, ri, linearBaseline, fixedBuffer;
    } cases[] = {
        {"both noises", true, true, false, false},
        {"both noises, fixed buffer", true, true, false, true},
        {"time-invariant", true, false, false, false},
        {"radial-invariant", false, true, false, false},
        {"linear baseline", false, false, true, false},
        {"plain", false, false, false, false},
    };
    // Any amplitudes: the noise terms make up for them.
    const struct {
        const char* name;
        double (*amplitude)(int);
    } amplitudes[] = {{"rising", [](int j) { return 0.2 + 0.15 * j; }},
                      {"zero and large", [](int j) { return j % 2 == 0 ? 0.0 : 3.0 * j; }}};
    const int first = iGridFitFirst, last = iGridFitLast;
    // On the window thread alone and with the scans shared out over workers.
    for (const int workers : {1, 4}) {
        for (const auto& c : cases) {
            for (const auto& a : amplitudes) {
                SCOPED_TRACE(c.name);
                SCOPED_TRACE(a.name);
                SCOPED_TRACE(testing::Message() << workers << " workers");
                bUseMultipleThreads = workers > 1;
                nNEQThreads = workers;
                FitControl.bFitTINoise = c.ti;
                bFitRINoise = c.ri;
                bLinearBaseline = c.linearBaseline;
                BufferSedParams.bBufferMismatchOn = c.fixedBuffer;
                Baseline.fValue = 0.05f;
                ModelParams.pValue[15] = 0.05f;
                for (int k = 1; k <= nGridPoints; ++k) {
                    pTINoise[k] = 7;
                }
                for (int s = 1; s <= nScans; ++s) {
                    pRINoise[s] = 7;
                }
                ASSERT_TRUE(CalcNormalEquationsOfRun(nullptr));
                for (int j = 1; j <= kComponents; ++j) {
                    pContiSolution[j] = a.amplitude(j);
                }
                transforms = 0;
                CalculateppAFit();
                EXPECT_EQ(transforms, 1);
                const bool fixedFirst = c.fixedBuffer;
                const auto residual = [&](int s, int k) {
                    return ppGridData[s][k] - GridModel(s, k, c.ti, c.ri, fixedFirst);
                };
                if (c.ri) {
                    for (int s = 1; s <= nScans; ++s) {
                        double mean = 0;
                        for (int k = first; k <= last; ++k) {
                            mean += residual(s, k) / (last - first + 1);
                        }
                        EXPECT_NEAR(mean, 0, 2e-6) << "scan " << s;
                    }
                } else {
                    for (int s = 1; s <= nScans; ++s) {
                        EXPECT_EQ(pRINoise[s], c.ti ? 0 : 7) << s;
                    }
                }
                if (c.ti) {
                    for (int k = first; k <= last; ++k) {
                        double mean = 0;
                        for (int s = 1; s <= nScans; ++s) {
                            mean += residual(s, k) / nScans;
                        }
                        EXPECT_NEAR(mean, 0, 2e-6) << "point " << k;
                    }
                } else {
                    for (int k = 1; k <= nGridPoints; ++k) {
                        ASSERT_EQ(pTINoise[k], c.ri ? 0 : 7) << k;
                    }
                }
                if (c.ti || c.ri) {
                    EXPECT_EQ(Baseline.fValue, 0);
                    EXPECT_EQ(ModelParams.pValue[15], 0);
                } else if (c.linearBaseline) {
                    double mean = 0;
                    for (int s = 1; s <= nScans; ++s) {
                        for (int k = first; k <= last; ++k) {
                            mean += residual(s, k) / (double(nScans) * (last - first + 1));
                        }
                    }
                    EXPECT_NEAR(mean, 0, 2e-6);
                    EXPECT_NE(Baseline.fValue, 0.05f);
                    EXPECT_EQ(ModelParams.pValue[15], Baseline.fValue);
                } else {
                    EXPECT_EQ(Baseline.fValue, 0.05f);
                }
                // The fits are the grid model carried onto each scan's radii.
                std::vector<float> model(nGridPoints + 1), expected(pnPoints[1] + 1);
                for (int s = 1; s <= nScans; ++s) {
                    for (int k = 1; k <= nGridPoints; ++k) {
                        model[k] = float(GridModel(s, k, c.ti, c.ri, fixedFirst));
                    }
                    InterpolateOntoGrid(pnPoints[s], ppRadius[s], expected.data(), nGridPoints,
                                        pGridRadius, model.data());
                    for (int j = 1; j <= pnPoints[s]; ++j) {
                        ASSERT_NEAR(ppFit[s][j], expected[j], 1e-5)
                            << "scan " << s << " point " << j;
                    }
                }
            }
        }
    }
}

}  // namespace
