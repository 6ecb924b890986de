// A rapid monomer-dimer system fitted as a user reaches it by command: the
// model chosen (197), its truth entered in the Parameters dialog (212), ten
// scans generated at 50000 rpm with noise 0.005 (monomer 4 S, dimer 6 S,
// log10 K 0.5, total loading 0.5), then log10 K and the dimer's s started
// off the truth (log10 K 0.2 or 0, and 5.4 S), floated and fitted (215).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "data/synthetic_data.h"
#include "numerics/random_numbers.h"
#include "state/association_params.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "tests/app/commands/fit_window_fixture.h"

namespace {

constexpr float kLogK = 0.5f;
constexpr float kS1 = 4.0f;
constexpr float kS2 = 6.0f;
constexpr float kD1 = 6.0f;  // 1e-7 cm^2/s
constexpr float kMonomerDimerLoading = 0.5f;
constexpr float kMonomerDimerNoise = 0.005f;
constexpr int kMonomerDimerScans = 10;

// The monomer-dimer dialog's fields (by D): monomer D and s, dimer s,
// log10 K and the total loading, with the floated boxes of the last three.
constexpr int kMonomerD = 406, kMonomerS = 407, kDimerS = 414, kLogKField = 420,
              kLoadingField = 419;
constexpr int kDimerSBox = 411, kLogKBox = 417, kLoadingBox = 416;

class MonomerDimerFit : public FitWindowFixture {
  protected:
    void SetUp() override {
        FitWindowFixture::SetUp();
        FitControl.bParamsAsM = 0;
        FitControl.bSaveTmpParams = 0;
    }

    // The Parameters dialog with log10 K and the dimer's s as given, the
    // rest at the truth; the two floated or not, noise not fitted.
    void SetModel(float logK, float s2, bool floated) {
        Parameters({{kMonomerD, std::to_string(kD1)},
                    {kMonomerS, std::to_string(kS1)},
                    {kDimerS, std::to_string(s2)},
                    {kLogKField, std::to_string(logK)},
                    {kLoadingField, std::to_string(kMonomerDimerLoading)}},
                   {{403, false},
                    {404, false},
                    {kLoadingBox, false},
                    {kDimerSBox, floated},
                    {kLogKBox, floated}});
    }
};

TEST_F(MonomerDimerFit, FitFindsLogKAndTheDimersS) {
    Command(197);
    ASSERT_EQ(bModelMonomerDimer, 1);
    // The boundaries of 4 and 6 S are resolved by 200 points as by 1000; the
    // data are generated and fitted on the same grid.
    ASSERT_NO_FATAL_FAILURE(LammGridPoints(200));
    SetModel(kLogK, kS2, false);
    SeedGaussianDeviate(2031);
    GenerateSyntheticData(window.get(), 0.005f, 50000, -1, kMonomerDimerNoise, 600, 0,
                          kMonomerDimerScans, folder + "00000.ra0");
    bInteractiveRun = 0;
    ASSERT_EQ(nScans, kMonomerDimerScans);
    // From log10 K 0 as well: a parameter at exactly 0 must still be spread
    // in the start simplex, or it never moves.
    struct Start {
        float logK, s2;
        const char* name;
    };
    const Start starts[] = {{0.2f, 5.4f, "from_0.2"}, {0.0f, 5.4f, "from_0"}};
    for (const Start& start : starts) {
        SetModel(start.logK, start.s2, true);
        Command(215);
        EXPECT_NEAR(AssocParams.fLogAssocK, kLogK, 0.05) << start.name << session.transcriptText();
        EXPECT_NEAR(AssocParams.fSed2, kS2, 0.01 * kS2) << start.name;
        EXPECT_NEAR(FitControl.fRmsd, kMonomerDimerNoise, 0.1 * kMonomerDimerNoise) << start.name;
        RecordProperty(std::string("monomer_dimer_logK_error_") + start.name,
                       std::to_string(std::fabs(AssocParams.fLogAssocK - kLogK)));
        RecordProperty(std::string("monomer_dimer_s2_relative_error_") + start.name,
                       std::to_string(std::fabs(AssocParams.fSed2 / kS2 - 1)));
    }
}

}  // namespace
