// Two nonideal species run and fitted as a user reaches them by command: the
// model chosen (893), its truth entered in the Parameters dialog (212) with
// the second species' loading, s and D and the extinction coefficients
// asked after it, five scans of points 0.01 cm apart generated at 50000 rpm
// with noise 0.005 (species 1: 0.6, 4 S, 6e-7 cm^2/s; species 2: 0.4, 8 S,
// 4e-7 cm^2/s; log10 ks -1, log10 kd -2), then log10 ks and species 1's s
// started off the truth, floated and fitted (215).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

#include "app/dialogs/params_dialog.h"
#include "data/data_set.h"
#include "data/synthetic_data.h"
#include "numerics/random_numbers.h"
#include "plot/main_plots.h"
#include "state/association_params.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "tests/app/commands/fit_window_fixture.h"

namespace {

using platform::Transfer;

constexpr float kLogKs = -1.0f;
constexpr float kLogKd = -2.0f;
constexpr float kSeveralNonidealS1 = 4.0f;
constexpr float kSeveralNonidealNoise = 0.005f;
// Five scans over 50 min hold both boundaries well enough to find log10 ks
// and s to the tolerances below.
constexpr int kSeveralNonidealScans = 5;

// The fields of the dialog by D: species 1's loading, D and s with their
// floated boxes, log10 ks and log10 kd in the concentration fields of
// species 2 and 3, and the second species' loading, s and D.
constexpr int kLoading1 = 405, kD1Field = 406, kS1Field = 407;
constexpr int kLoading1Box = 402, kD1Box = 403, kS1Box = 404;
constexpr int kLogKsField = 412, kLogKsBox = 409, kLogKdField = 419, kLogKdBox = 416;
constexpr int kLoading2 = 443, kS2Field = 414, kD2 = 413;

class SeveralNonidealFit : public FitWindowFixture {
  protected:
    void SetUp() override {
        FitWindowFixture::SetUp();
        FitControl.bParamsAsM = 0;
        FitControl.bSaveTmpParams = 0;
    }

    // The Parameters dialog with log10 ks and species 1's s as given, the
    // rest at the truth; those two floated or not, noise not fitted; then the
    // extinction coefficients of species 1 and 2.
    void Parameters(float logKs, float s1, bool floated) {
        session.dialog([=](Transfer& record) {
            const std::pair<int, std::string> entries[] = {{kLoading1, "0.6"},
                                                           {kD1Field, "6"},
                                                           {kS1Field, std::to_string(s1)},
                                                           {kLogKsField, std::to_string(logKs)},
                                                           {kLogKdField, std::to_string(kLogKd)},
                                                           {kLoading2, "0.4"},
                                                           {kS2Field, "8"},
                                                           {kD2, "4"},
                                                           {kSignalPerConcField, "1"}};
            for (const auto& [id, value] : entries) {
                ParamsText(record, id) = value;
            }
            for (const int id : {kLoading1Box, kD1Box, kLogKdBox, 431, 455}) {
                ParamsState(record, id) = false;
            }
            ParamsState(record, kS1Box) = floated;
            ParamsState(record, kLogKsBox) = floated;
        });
        session.enter("1");
        session.enter("1.5");
        Command(212);
        ASSERT_EQ(bParamsDialogAccepted, 1) << session.transcriptText();
    }
};

TEST_F(SeveralNonidealFit, FitFindsLogKsAndTheFirstSpeciesS) {
    Command(893);
    ASSERT_EQ(bModelNonidealMultiple, 1);
    // The boundaries of 4 and 8 S are resolved by 200 points as by 1000; the
    // data are generated and fitted on the same grid.
    ASSERT_NO_FATAL_FAILURE(LammGridPoints(200));
    Parameters(kLogKs, kSeveralNonidealS1, false);
    EXPECT_FLOAT_EQ(fExtinctionSpecies[2], 1.5f);
    SeedGaussianDeviate(2047);
    GenerateSyntheticData(window.get(), 0.01f, 50000, -1, kSeveralNonidealNoise, 600, 0,
                          kSeveralNonidealScans, folder + "00000.ra0");
    bInteractiveRun = 0;
    ASSERT_EQ(nScans, kSeveralNonidealScans);
    // Run at the truth: the data differ from the fit by their noise alone.
    Command(213);
    ASSERT_EQ(CurrentPlots.bFitCurvesValid, 1) << session.transcriptText();
    double squares = 0;
    int points = 0;
    for (int k = 1; k <= nScans; ++k) {
        for (int j = 1; j <= pnPoints[k]; ++j, ++points) {
            squares += std::pow(ppData[k][j] - ppFit[k][j], 2);
        }
    }
    EXPECT_NEAR(std::sqrt(squares / points), kSeveralNonidealNoise, 0.05 * kSeveralNonidealNoise);

    Parameters(-1.4f, 3.8f, true);
    Command(215);
    EXPECT_NEAR(AssocParams.fLogKs, kLogKs, 0.05) << session.transcriptText();
    EXPECT_NEAR(AssocParams.fSed1, kSeveralNonidealS1, 0.01 * kSeveralNonidealS1);
    EXPECT_NEAR(FitControl.fRmsd, kSeveralNonidealNoise, 0.1 * kSeveralNonidealNoise);
    RecordProperty("several_nonideal_logKs_error",
                   std::to_string(std::fabs(AssocParams.fLogKs - kLogKs)));
    RecordProperty("several_nonideal_s1_relative_error",
                   std::to_string(std::fabs(AssocParams.fSed1 / kSeveralNonidealS1 - 1)));
}

}  // namespace
