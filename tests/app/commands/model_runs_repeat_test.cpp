// A Run is a function of the data and the parameters shown, under every
// discrete model: from the program's start-up, scans loaded, the model
// chosen, two Runs in a row give the same fits, rmsd and parameters bit for
// bit, and so does a Run after an untouched OK in Parameters. The discrete
// species' loadings solved linearly once stayed switched on under the
// self-associating, nonideal and reacting models, whose loadings are part of
// their simulation: the linear fit wrote a factor on the simulated signal
// where the nonideal model reads its loading, and each Run started from
// what the Run before it left (rmsd 0.6747, then 0.3805, then 0.6747). With
// the discrete model chosen again the loadings are solved linearly again,
// as the user had them.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <tuple>
#include <vector>

#include "app/data_states_fixture.h"
#include "data/data_set.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"

namespace {

// What a Run leaves: its rmsd, every fitted point and the parameters.
struct RunShown {
    float rmsd = 0;
    std::vector<std::vector<float>> fits;
    std::vector<float> params;
    bool operator==(const RunShown&) const = default;
};

void PrintTo(const RunShown& run, std::ostream* os) {
    *os << "rmsd " << run.rmsd << ", slots 1-12:";
    for (std::size_t k = 1; k <= 12 && k < run.params.size(); ++k) {
        *os << " " << run.params[k];
    }
}

class ModelRunsRepeat : public DataStatesFixture,
                        public testing::WithParamInterface<std::tuple<DataState, int>> {
  protected:
    void SetUp() override {
        DataStatesFixture::SetUp();
        bWizardMessages = 0;
    }
    RunShown RunNow() {
        Run(213);
        session.dropPendingAnswers();
        // A Run leaves its analysis beside the data, which nothing here
        // loads again.
        std::error_code ignored;
        std::filesystem::remove(szTmpParamsPath, ignored);
        RunShown shown;
        shown.rmsd = FitControl.fRmsd;
        for (int i = 1; i <= nScans; ++i) {
            shown.fits.emplace_back(ppFit[i] + 1, ppFit[i] + 1 + pnPoints[i]);
        }
        shown.params.assign(std::begin(ModelParams.pValue), std::end(ModelParams.pValue));
        return shown;
    }
    static bool HoldsASignal(const RunShown& run) {
        for (const std::vector<float>& fit : run.fits) {
            for (const float f : fit) {
                if (f > 0.01f) {
                    return true;
                }
            }
        }
        return false;
    }
};

// The discrete model's Run with its loadings solved linearly; the model;
// two Runs, an untouched OK and a Run; the discrete model again.
TEST_P(ModelRunsRepeat, TwoRunsInARowAndARunAfterAnUntouchedOkAreOne) {
    const auto [kind, model] = GetParam();
    ASSERT_NO_FATAL_FAILURE(Load(kind));
    ASSERT_EQ(bModelDiscreteSpecies, 1);
    ASSERT_EQ(bLinearAmplitudes, 1) << "the loadings are solved linearly after the load";
    const RunShown discrete = RunNow();
    ASSERT_TRUE(HoldsASignal(discrete));

    Run(model);
    session.dropPendingAnswers();
    session.clearTranscript();
    const RunShown first = RunNow();
    ASSERT_GT(first.rmsd, 0) << session.transcriptText();
    const bool loaded = model != 197 && model != 229;  // these keep a loading of 0
    EXPECT_EQ(HoldsASignal(first), loaded);
    EXPECT_EQ(RunNow(), first) << "the second Run differs from the first";
    EXPECT_EQ(RunNow(), first) << "the third Run differs from the first";
    session.dialog([](platform::Transfer&) {}, platform::IdOk);
    Run(212);
    session.dropPendingAnswers();
    // (Under 893 the OK writes 1 into the M and s of the species that are
    // not present, which no Run reads.)
    const RunShown afterOk = RunNow();
    EXPECT_EQ(afterOk.rmsd, first.rmsd) << "the Run after an untouched OK differs";
    EXPECT_TRUE(afterOk.fits == first.fits) << "the Run after an untouched OK differs";
    EXPECT_EQ(session.events(platform::headless::Event::Kind::Box).size(), 0u)
        << session.transcriptText();

    if (model != 198) {
        Run(198);
        session.dropPendingAnswers();
        EXPECT_EQ(bLinearAmplitudes, 1) << "the user's linear loadings did not come back";
    }
}

// The plain discrete model and those whose loadings are part of their
// simulation (the reacting model, which always left the linear loadings
// off, runs for half a minute here and is left out).
constexpr int kDiscreteModels[] = {198, 227, 893, 197, 229, 228, 520};

INSTANTIATE_TEST_SUITE_P(VelocityKinds, ModelRunsRepeat,
                         testing::Combine(testing::Values(DataState::Velocity,
                                                          DataState::Fluorescence),
                                          testing::ValuesIn(kDiscreteModels)),
                         [](const auto& info) {
                             return DataStateTestName(std::get<0>(info.param)) + "_" +
                                    std::to_string(std::get<1>(info.param));
                         });

}  // namespace
