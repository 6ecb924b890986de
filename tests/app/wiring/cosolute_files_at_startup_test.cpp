// The co-solute's coefficient files in the program as it starts: one path
// each, "snonid.dat" and "dnonid.dat" in the user's settings folder, shown by
// the Inhomogeneous Solvent dialog (542) and read by the solvers. A nonideal
// co-solute switched on there sediments and diffuses by the laws of those
// files, and keeps its amount.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>

#include "app/commands/inhomogeneous_solvent_command.h"
#include "app/dialogs/inhomogeneous_solvent_dialog.h"
#include "app/program_startup_fixture.h"
#include "app/window/program_paths.h"
#include "lamm/cosolute_gradient.h"
#include "state/lamm_option_settings.h"
#include "state/lamm_solver_state.h"
#include "state/local_solvent_params.h"
#include "state/model_params.h"
#include "state/solvent_gradient_params.h"

namespace {

using platform::headless::Event;

constexpr double kCosoluteFilesLoading = 1.5;  // mol/l

class CosoluteFilesAtStartup : public ProgramStartupFixture {
  protected:
    void TearDown() override {
        FreeCosoluteArrays();
        ProgramStartupFixture::TearDown();
    }

    // s(c) = 0.5327 - 0.05 c S and D(c) = 2.03e-5 - 1e-6 c cm^2/s, where the
    // program looks for them.
    void WriteCoefficientFiles() const {
        std::ofstream(szSettingsFolder + "snonid.dat") << "0.5327\n-0.05\n";
        std::ofstream(szSettingsFolder + "dnonid.dat") << "2.03e-5\n-1e-6\n";
    }

    // The dynamic gradient of a nonideal co-solute (not the CsCl laws) at
    // 1.5 mol/l on 100 points, switched on in the dialog, its files left as
    // shown.
    void SwitchOnNonidealCosolute() {
        session.dialog([](platform::Transfer& r) {
            DensgradField(r, 857).checked = true;
            DensgradField(r, 840).checked = false;
            DensgradField(r, 844).checked = true;
            DensgradField(r, 846).text = "1.5";
            DensgradField(r, 863).checked = false;
            DensgradField(r, 847).checked = true;
            DensgradField(r, 850).checked = false;
            DensgradField(r, 851).text = "100";
        });
        Command(kInhomogeneousSolventCommand);
    }
};

TEST_F(CosoluteFilesAtStartup, TheDialogShowsThePathsTheSolversRead) {
    session.dialog([](platform::Transfer&) {}, platform::IdCancel);
    Command(kInhomogeneousSolventCommand);
    const platform::Transfer shown = session.events(Event::Kind::Dialog).back().before;
    EXPECT_EQ(DensgradField(shown, 848).text, szSettingsFolder + "dnonid.dat");
    EXPECT_EQ(DensgradField(shown, 849).text, szSettingsFolder + "snonid.dat");
    EXPECT_EQ(SolventGradientParams.szDiffCoefficientFile, szSettingsFolder + "dnonid.dat");
    EXPECT_EQ(SolventGradientParams.szSedCoefficientFile, szSettingsFolder + "snonid.dat");
}

// After 1 h at 50000 rpm in a cell of 6.0 to 7.2 cm, stepped as the global
// solvers step it, the co-solute has left the meniscus and gathered at the
// bottom, and ∫ c r dr is its loading's (b^2 - m^2)/2 c0 to 1e-6.
TEST_F(CosoluteFilesAtStartup, NonidealCosoluteMovesByItsFilesAndKeepsItsAmount) {
    WriteCoefficientFiles();
    SwitchOnNonidealCosolute();
    ASSERT_EQ(bInhomogeneousSolvent, 1);
    ASSERT_EQ(SolventGradientParams.bNonidealCosolute, 1);
    ASSERT_EQ(SolventGradientParams.bCosoluteActive, 1);
    Meniscus.fValue = 6.0f;
    Bottom.fValue = 7.2f;
    LammSolverState.dRpm = 50000;
    LammSolverState.dTime = 0;
    ASSERT_TRUE(InitCosoluteGradient());
    const SolventGradientParamsRecord& g = SolventGradientParams;
    ASSERT_EQ(g.nSedCoefficients, 2);
    ASSERT_EQ(g.nDiffCoefficients, 2);
    for (int step = 1; step <= 360; ++step) {
        SolventGradientParams.dCosoluteTime = LammSolverState.dTime;
        LammSolverState.dTime = 10.0 * step;
        StepCosoluteGradient();
    }
    const double m = Meniscus.fValue, b = Bottom.fValue;
    EXPECT_NEAR(CosoluteAmount() / (kCosoluteFilesLoading * (b * b - m * m) / 2), 1, 1e-6);
    EXPECT_LT(g.pCosoluteConc[1], 0.95 * kCosoluteFilesLoading);
    EXPECT_GT(g.pCosoluteConc[100], 1.05 * kCosoluteFilesLoading);
}

}  // namespace
