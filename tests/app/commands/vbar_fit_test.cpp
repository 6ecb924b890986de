// The partial specific volume fitted as a user reaches it by command: one
// species (4 S, D 6e-7 cm^2/s, loading 1) in a strongly compressible solvent
// (5e-3 per MPa, density 1.0 g/ml at 1 atm, water's viscosity; the static
// gradient of "Inhomogeneous Solvent", 542), ten scans generated at
// 50000 rpm with noise 0.005; then vbar entered 5 % high with its fit
// switched on (542 again), s and D started off the truth and floated, and
// Fit (215). The compressed solvent's density rises by a tenth toward the
// bottom, so the buoyancy, and with it s, falls along the cell as vbar
// says: vbar is found apart from s.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "app/commands/inhomogeneous_solvent_command.h"
#include "app/dialogs/inhomogeneous_solvent_dialog.h"
#include "data/synthetic_data.h"
#include "fitting/rmsd.h"
#include "numerics/random_numbers.h"
#include "state/local_solvent_params.h"
#include "state/solution_params.h"
#include "state/solvent_gradient_params.h"
#include "tests/app/commands/fit_window_fixture.h"

namespace {

constexpr float kFitVbar = 0.73f;
constexpr float kVbarFitS = 4.0f;
constexpr float kVbarFitD = 6.0f;  // 1e-7 cm^2/s
constexpr float kVbarFitNoise = 0.005f;
constexpr int kVbarFitScans = 10;

class VbarFit : public FitWindowFixture {
  protected:
    void SetUp() override {
        FitWindowFixture::SetUp();
        LocalSolventParams = LocalSolventParamsRecord{};
        SolventGradientParams = SolventGradientParamsRecord{};
        bInhomogeneousSolvent = 0;
        bCompressibleSolventNoteShown = bTruncateGridNoteShown = 1;
        SolutionParams.fVbar = kFitVbar;
        SolutionParams.fBufferDensity = 1.0f;
        SolutionParams.fVRho = kFitVbar;
        SolutionParams.fRelViscosity = 1.0f;
        FitControl.bSaveTmpParams = 0;
        ShowSAndD();
    }

    // The static gradient of the compressed solvent on, with vbar and its
    // fit as given.
    void CompressedSolvent(float vbar, bool fitVbar) {
        session.dialog([=](platform::Transfer& r) {
            DensgradField(r, 857).checked = true;
            DensgradField(r, 838).text = std::to_string(vbar);
            DensgradField(r, 839).checked = fitVbar;
            DensgradField(r, 840).checked = true;
            DensgradField(r, 844).checked = false;
            DensgradField(r, 841).text = "50";  // 1e-4 per MPa
            DensgradField(r, 842).text = "1.0";
            DensgradField(r, 843).text = "0.01002";  // poise
        });
        Command(kInhomogeneousSolventCommand);
        ASSERT_EQ(bInhomogeneousSolvent, 1);
    }
};

TEST_F(VbarFit, FitFindsVbarAndSInACompressedSolvent) {
    Command(198);
    ASSERT_EQ(bModelDiscreteSpecies, 1);
    CompressedSolvent(kFitVbar, false);
    SetSpeciesOne(1.0f, kVbarFitD, kVbarFitS, false);
    SeedGaussianDeviate(2031);
    GenerateSyntheticData(window.get(), 0.005f, 50000, -1, kVbarFitNoise, 600, 0, kVbarFitScans,
                          folder + "00000.ra0");
    bInteractiveRun = 0;
    ASSERT_EQ(nScans, kVbarFitScans);

    CompressedSolvent(1.05f * kFitVbar, true);
    ASSERT_EQ(FitControl.bFitVbar, 1);
    ASSERT_NEAR(SolutionParams.fVbar, 1.05f * kFitVbar, 1e-5);
    SetSpeciesOne(1.0f, 0.9f * kVbarFitD, 0.95f * kVbarFitS, true);
    Command(213);
    EXPECT_GT(CalculateRmsd(), 5 * kVbarFitNoise) << "the start values are far from the data";
    Command(215);
    EXPECT_NEAR(SolutionParams.fVbar, kFitVbar, 0.005 * kFitVbar) << session.transcriptText();
    EXPECT_NEAR(DiscreteSpecies.pS[1], kVbarFitS, 0.005 * kVbarFitS);
    EXPECT_NEAR(FitControl.fRmsd, kVbarFitNoise, 0.1 * kVbarFitNoise);
    RecordProperty("vbar_relative_error",
                   std::to_string(std::fabs(SolutionParams.fVbar / kFitVbar - 1)));
    RecordProperty("s_relative_error",
                   std::to_string(std::fabs(DiscreteSpecies.pS[1] / kVbarFitS - 1)));
}

}  // namespace
