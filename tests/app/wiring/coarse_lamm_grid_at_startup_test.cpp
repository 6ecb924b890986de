// c(s) of two species in the program as it starts, with the Lamm equation's
// grid limited to a few hundred points per species in its options after the
// scans were made. On such grids the kernel of one grid value once grew
// without bound in the row below the depleted meniscus region, where the
// step control does not look (to 2e26 for 11.2 S on 200 points); the normal
// equations then held 1e54 and the Run showed a distribution of NaN without
// a word. Every limit of the table gave that distribution; each now gives
// both species at their s and loadings.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/dialogs/params_dialog.h"
#include "app/generate_at_startup_fixture.h"
#include "app/lamm_option_typed.h"
#include "data/common_grid.h"
#include "distributions/grid_arrays.h"
#include "numerics/random_numbers.h"
#include "state/lamm_option_settings.h"
#include "state/model_flags.h"
#include "state/preference_settings.h"
#include "tests/support/generate_single_script.h"
#include "tests/support/run_fit_scenario.h"
#include "tests/support/two_species_velocity_data.h"

namespace {

class CoarseLammGridAtStartup : public GenerateAtStartupFixture,
                                public testing::WithParamInterface<int> {
  protected:
    // Two species (3 and 7 S at f/f0 1.25, loadings 0.4 and 0.6, species 1
    // holding the total), given by s and D as the user switches the
    // parameters to them, by Generate Single into 20 scans 600 s apart, 0.004
    // cm apart, with noise 0.005; the fit ends short of the bottom's pile-up.
    void GenerateTwoSpecies() {
        const auto d = [](double s) { return std::to_string(velocity_data::DiffusionOf(s) * 1e7); };
        Command(198);
        ASSERT_EQ(bModelDiscreteSpecies, 1);
        if (FitControl.bParamsAsM) {
            Command(217);
        }
        ASSERT_EQ(FitControl.bParamsAsM, 0);
        ASSERT_NO_FATAL_FAILURE(EnterParameters([&](platform::Transfer& record) {
            for (const auto& [id, text] : {std::pair<int, std::string>{405, "1.0"},
                                           {406, d(3.0)},
                                           {407, "3.0"},
                                           {412, "0.6"},
                                           {413, d(7.0)},
                                           {414, "7.0"},
                                           {435, "6.0"},
                                           {437, "7.2"}}) {
                ParamsText(record, id) = text;
            }
            ParamsState(record, 401) = true;
            ParamsState(record, 408) = true;
            ParamsState(record, 431) = false;
            ParamsState(record, 455) = false;
        }));
        generatescript::AnswerSingleOfSpecies(session, "0.004", "600", "20", "0.005", folder);
        SeedGaussianDeviate(2031);
        Command(214);
        ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        ASSERT_EQ(nScans, 20) << session.transcriptText();
        FitRightLim = 7.1f;
        ApplyRightFitLimit();
    }
};

TEST_P(CoarseLammGridAtStartup, CofSShowsBothSpecies) {
    ASSERT_NO_FATAL_FAILURE(GenerateTwoSpecies());
    ASSERT_NO_FATAL_FAILURE(lammoption::Type(
        session, [this](int id) { Command(id); }, 619, GetParam()));
    ASSERT_EQ(nGridUpperLimit, GetParam());
    ASSERT_NO_FATAL_FAILURE(ChooseCofS());
    session.clearTranscript();
    Command(213);
    ASSERT_EQ(nKernelComponents, 100);
    for (int i = 1; i <= nKernelComponents; ++i) {
        ASSERT_TRUE(std::isfinite(ContiArrays[1][i])) << "grid value " << i;
    }
    runfittest::ExpectPeaksOfTheTwoSpecies();
}

INSTANTIATE_TEST_SUITE_P(UpperLimits, CoarseLammGridAtStartup, testing::Values(100, 150, 200, 250));

}  // namespace
