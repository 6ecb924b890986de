// The nonideal component's option "Polynomial s(c) and D(c)" in the program
// as it starts: its laws are the polynomials of the coefficient files
// "snonid.dat" and "dnonid.dat" of the user's settings folder, read when the
// simulation starts. Files of one coefficient each make s = 5 S and D =
// 6e-7 cm^2/s at every concentration, and the generated component sediments
// as a species of 5 S.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/dialogs/params_dialog.h"
#include "app/program_startup_fixture.h"
#include "app/window/program_paths.h"
#include "data/initial_profile.h"
#include "lamm/association_laws.h"
#include "state/association_params.h"
#include "state/model_flags.h"
#include "state/preference_settings.h"
#include "state/solvent_gradient_params.h"
#include "tests/support/generate_single_script.h"

namespace {

constexpr double kS = 5.0;   // S
constexpr double kD = 6e-7;  // cm^2/s
constexpr double kNonidealRpm = 50000;

class NonidealPolynomialAtStartup : public ProgramStartupFixture {
  protected:
    void TearDown() override {
        FreeInitialProfile();
        ProgramStartupFixture::TearDown();
    }
};

TEST_F(NonidealPolynomialAtStartup, GeneratedComponentSedimentsByTheFilesLaws) {
    bWizardMessages = 0;
    std::ofstream(szSettingsFolder + "snonid.dat") << kS << "\n";
    std::ofstream(szSettingsFolder + "dnonid.dat") << kD << "\n";
    const std::string folder = session.programFolder() + "/generated/";
    std::filesystem::create_directories(folder);
    Command(227);
    ASSERT_EQ(bModelNonidealSingle, 1);
    session.answer(platform::IdNo, "Fit with M and s");
    generatescript::AnswerSingleSettings(session, "0.005", "600", "3", "0")
        .dialog([](platform::Transfer& record) {
            ParamsState(record, kPolynomialLawsBox) = true;
            ParamsState(record, kCsClLawsBox) = false;
        })
        .choose({folder + "0000x.ra0"});
    Command(214);
    ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    ASSERT_EQ(AssocParams.bPolynomialLaws, 1);
    ASSERT_EQ(nScans, 3);

    // The files are read in single precision.
    EXPECT_NEAR(NonidealCoefficients(0).s, kS, 1e-6 * kS);
    EXPECT_NEAR(NonidealCoefficients(0).D, kD, 1e-6 * kD);
    EXPECT_NEAR(NonidealCoefficients(0.3).s, kS, 1e-6 * kS);
    // Every scan's plateau, halfway between the boundary of 5 S and the
    // bottom: the loading diluted radially, c0 e^(-2 s w^2 t).
    const double c0 = AssocParams.fLoadConc;
    ASSERT_GT(c0, 0);
    const double omega = kNonidealRpm * M_PI / 30;
    for (int i = 1; i <= nScans; ++i) {
        const double w2t = omega * omega * pScanHeaders[i].dTime * 1e-13;
        const double r = 0.5 * (Meniscus.fValue * std::exp(kS * w2t) + Bottom.fValue);
        int k = 1;
        while (k < pnPoints[i] && ppRadius[i][k] < r) {
            ++k;
        }
        const double plateau = c0 * std::exp(-2 * kS * w2t);
        EXPECT_NEAR(ppFit[i][k], plateau, 0.005 * c0) << "scan " << i;
    }
}

}  // namespace
