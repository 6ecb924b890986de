// "Continuous c(s) with M(s) table" (587) as a user reaches it: the variant
// sequence's marks and presets; a run on two species (3.0 and 7.0 S at f/f0
// 1.25, loadings 0.4 and 0.6, noise 0.005) with "mofs.dat" holding s20,w and
// M along f/f0 1.25 gives the peaks of plain c(s) at f/f0 1.25; without the
// table Run and Fit stop and offer to choose it.
#include <filesystem>
#include <fstream>
#include <string>

#include "app/hooks/run_engines.h"
#include "app/model_flags_fixture.h"
#include "distributions/distribution_integration.h"
#include "distributions/distribution_state.h"
#include "distributions/mofs_table.h"
#include "fitting/model_params_transfer.h"
#include "fitting/simulation_hooks.h"
#include "plot/distribution_plot.h"
#include "plot/main_plots.h"
#include "state/lamm_option_settings.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/run_state.h"
#include "state/scratch_paths.h"
#include "tests/app/commands/two_species_cofs_window.h"
#include "tests/support/run_fit_scenario.h"
#include "tests/support/two_species_velocity_data.h"

namespace {

struct Peak {
    float area = 0, s = 0;
};
Peak PeakOf(float low, float high) {
    Peak p;
    float total = 0;
    IntegrateDistribution(low, high, &p.area, &p.s, &total);
    return p;
}

class MsTableCommand : public TwoSpeciesCofSWindow {
  protected:
    void SetUp() override {
        TwoSpeciesCofSWindow::SetUp();
        szMofsFile = session.tempFolder() + "/mofs.dat";
    }
    void TearDown() override {
        FreeMofSTable();
        TwoSpeciesCofSWindow::TearDown();
    }
    // The table along f/f0 1.25 at standard conditions: s20,w (S) and M
    // (kDa) by the Svedberg relation, every 0.1 S.
    void WriteTable() {
        std::ofstream file(szMofsFile);
        constexpr double kR = 8.314462618e7, kT = 293.15;
        const double buoyancy = 1 - velocity_data::kVbar * velocity_data::kDensity;
        for (int k = 1; k <= 300; ++k) {
            const double s = 0.1 * k;
            const double mass = s * 1e-13 * kR * kT / (velocity_data::DiffusionOf(s) * buoyancy);
            file << s << ' ' << mass / 1000 << '\n';
        }
    }
    // The grid of the plain run: 100 values over 0-15 S.
    static void SameGrid() {
        ModelParams.pValue[1] = 0;
        ModelParams.pValue[5] = 15;
        ModelParams.pValue[9] = 100;
        ApplyModelParams();
    }
};

TEST_F(MsTableCommand, TheTableGivesThePeaksOfPlainCofS) {
    Command(213);
    ASSERT_TRUE(pContiDistPlot) << session.transcriptText();
    const Peak plain[2] = {PeakOf(1.5f, 5), PeakOf(5, 11)};
    ASSERT_NEAR(plain[0].s, 3.0, 0.05) << session.transcriptText();
    ASSERT_NEAR(plain[1].s, 7.0, 0.1);
    ASSERT_NEAR(plain[0].area + plain[1].area, 1.0, 0.05);

    WriteTable();
    Command(587);
    EXPECT_EQ(bModelContiSMsTable, 1);
    EXPECT_TRUE(menu().isChecked(587));
    for (int other : {275, 235, 585, 531}) {
        EXPECT_FALSE(menu().isChecked(other)) << other;
    }
    EXPECT_EQ(ModelParams.pFloated[11], 0) << "the frictional ratio is fixed";
    SameGrid();
    session.clearTranscript();
    Command(213);
    const Peak table[2] = {PeakOf(1.5f, 5), PeakOf(5, 11)};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(table[k].s, plain[k].s, 0.01 * plain[k].s);
        EXPECT_NEAR(table[k].area, plain[k].area, 0.02 * plain[k].area);
    }
    std::printf(
        "c(s) peaks %.3f S %.4f, %.3f S %.4f; with the M(s) table %.3f S %.4f, %.3f S %.4f\n",
        plain[0].s, plain[0].area, plain[1].s, plain[1].area, table[0].s, table[0].area, table[1].s,
        table[1].area);
}

// Without the table Run and Fit stop before anything is shown (no
// distribution, no fit text, the fits untouched) and offer to choose the
// table; a table chosen elsewhere is the model's table from then on.
TEST_F(MsTableCommand, WithoutTheTableRunAndFitStopAndOfferToChooseIt) {
    std::filesystem::remove(szMofsFile);
    const std::string missing = szMofsFile;
    Command(587);
    SameGrid();
    for (const int command : {213, 215}) {
        SCOPED_TRACE(command);
        session.clearTranscript();
        // The scans' fit curves stay as the data set left them: nothing ran.
        for (int j = 1; j <= pnPoints[1]; ++j) {
            ppFit[1][j] = -1;
        }
        bFitInfoPending = 0;
        session.answer(platform::IdNo, "Choose the table file?");
        Command(command);
        EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        EXPECT_TRUE(session.shownBox("could not open " + missing)) << session.transcriptText();
        EXPECT_EQ(session.events(platform::headless::Event::Kind::Box).size(), 1u)
            << session.transcriptText();
        EXPECT_EQ(pContiDistPlot, nullptr) << "no distribution shown";
        EXPECT_EQ(bFitInfoPending, 0) << "no fit text";
        for (int j = 1; j <= pnPoints[1]; ++j) {
            ASSERT_EQ(ppFit[1][j], -1) << j;
        }
    }
    szMofsFile = session.tempFolder() + "/elsewhere/table.txt";
    std::filesystem::create_directories(session.tempFolder() + "/elsewhere");
    WriteTable();
    const std::string chosen = szMofsFile;
    szMofsFile = missing;
    session.clearTranscript();
    session.answer(platform::IdYes, "Choose the table file?").choose({chosen});
    Command(213);
    EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    EXPECT_EQ(szMofsFile, chosen);
    ASSERT_TRUE(pContiDistPlot) << session.transcriptText();
    EXPECT_NEAR(PeakOf(1.5f, 5).s, 3.0, 0.05);
    EXPECT_NEAR(PeakOf(5, 11).s, 7.0, 0.1);
}

}  // namespace
