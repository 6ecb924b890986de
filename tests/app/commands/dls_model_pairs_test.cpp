// Every ordered pair (A, B) of the light-scattering distributions, from the
// program's start-up with measurements of one sphere of 5 nm loaded: A
// chosen, its Parameters confirmed, a Run of A or none, then B. B offers
// A's range where both are over Stokes radii, else its own default, and a
// Run of I(Rh) or I(D) as offered finds the sphere's radius.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "app/dialogs/params_dialog.h"
#include "app/started_program_fixture.h"
#include "data/data_set.h"
#include "distributions/distribution_state.h"
#include "distributions/grid_arrays.h"
#include "plot/main_plots.h"
#include "state/model_flags.h"
#include "state/preference_settings.h"
#include "tests/support/dls_sphere_data.h"

namespace dls_model_pairs {

constexpr double kRadius = 5;  // nm

struct Model {
    int item;
    const char* name;
    bool overRadii;  // else over D (1e-7 cm^2/s)
    double defaultMin, defaultMax;
    bool runs;  // a plain Run computes it (the time course asks for its windows)
};

const Model kModels[] = {
    {503, "IofRh", true, 1, 50, true},
    {502, "IofD", false, 0.1, 10, true},
    {522, "IofRhTime", true, 1, 50, false},
};

struct Pair {
    const Model* a;
    const Model* b;
    bool runA;
};

void PrintTo(const Pair& p, std::ostream* out) {
    *out << p.a->name << (p.runA ? "Run" : "") << "Then" << p.b->name;
}

std::vector<Pair> Pairs() {
    std::vector<Pair> pairs;
    for (const Model& a : kModels) {
        for (const Model& b : kModels) {
            for (bool run : {false, true}) {
                if (a.item != b.item && (!run || a.runs)) {
                    pairs.push_back({&a, &b, run});
                }
            }
        }
    }
    return pairs;
}

class DlsModelPairs : public StartedProgramFixture, public ::testing::WithParamInterface<Pair> {
  protected:
    void SetUp() override {
        StartedProgramFixture::SetUp();
        bWizardMessages = 0;
        dls_data::Load(session.programFolder(), {{kRadius, 1.0}}, 0.0);
        BuildDataPlots();
        session.clearTranscript();
    }

    // The Stokes radius (nm) of the mean of the distribution a Run left over
    // the log10 of the grid points' radii (m), weighted by its values.
    static double MeanRadius() {
        double sum = 0, weighted = 0;
        for (int i = 1; i <= nKernelComponents; ++i) {
            sum += ContiArrays[1][i];
            weighted += ContiArrays[1][i] * ContiArrays[0][i];
        }
        return std::pow(10.0, weighted / sum) * 1e9;
    }
};

TEST_P(DlsModelPairs, OfferedRangeHoldsTheNewModelsQuantity) {
    const Pair& p = GetParam();
    Run(p.a->item);
    ASSERT_EQ(bModelContinuous, 1) << session.transcriptText();
    double min = 0, max = 0;
    session.dialog([&min, &max](platform::Transfer& record) {
        min = std::stod(ParamsText(record, 406));
        max = std::stod(ParamsText(record, 407));
    });
    Run(212);
    ASSERT_EQ(bParamsDialogAccepted, 1) << session.transcriptText();
    if (p.runA) {
        Run(213);
        ASSERT_GT(nKernelComponents, 0) << session.transcriptText();
    }
    Run(p.b->item);
    ASSERT_EQ(bModelContinuous, 1) << session.transcriptText();
    const bool taken = p.a->overRadii == p.b->overRadii;
    EXPECT_FLOAT_EQ(fContiMin, float(taken ? min : p.b->defaultMin));
    EXPECT_FLOAT_EQ(fContiMax, float(taken ? max : p.b->defaultMax));
    if (!p.b->runs || !p.runA) {
        return;
    }
    session.clearTranscript();
    Run(213);
    ASSERT_GT(nKernelComponents, 0) << session.transcriptText();
    EXPECT_NEAR(MeanRadius(), kRadius, 0.05 * kRadius) << session.transcriptText();
}

INSTANTIATE_TEST_SUITE_P(StartedProgram, DlsModelPairs, ::testing::ValuesIn(Pairs()),
                         [](const auto& info) {
                             const Pair& p = info.param;
                             return std::string(p.a->name) + (p.runA ? "Run" : "") + "Then" +
                                    p.b->name;
                         });

}  // namespace dls_model_pairs
