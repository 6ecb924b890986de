// A Run whose model holds a value the Lamm solver refuses for every species,
// in the program as it starts, as a parameter file written before the
// Parameters dialog checked its fields leaves the model's slots: c(s) with a
// frictional ratio of -1 (slot 11), which gives every grid point a negative
// D, and the several nonideal species with a second species of D -4 (slot
// 29). The refusal is said in one box (for c(s) the grid point whose D is
// negative, before any kernel is computed), the Run (and a Fit) shows no
// distribution or fits as made (the distribution held before stays), and the
// next Run with the value set right
// computes them. A discrete-species Run whose solution fails on the way (a
// grid the user made too small to solve on) says so in its box and leaves
// the fits shown before, still current.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/dialogs/lamm_options_dialog.h"
#include "app/dialogs/params_dialog.h"
#include "app/generate_at_startup_fixture.h"
#include "app/species_one_typed.h"
#include "app/window/txla_window.h"
#include "data/data_set.h"
#include "distributions/distribution_state.h"
#include "distributions/grid_arrays.h"
#include "plot/main_plots.h"
#include "state/association_params.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/run_state.h"

namespace {

using platform::headless::Event;

class RefusedLammSettings : public GenerateAtStartupFixture {
  protected:
    void SetUp() override {
        GenerateAtStartupFixture::SetUp();
        // Six scans of one species at 4 S, under c(s) on 30 points.
        ASSERT_NO_FATAL_FAILURE(GenerateCoarseOneSpecies());
    }

    // Run with the slot holding the value; the boxes it showed.
    std::vector<Event> RunWith(int slot, float value) {
        ModelParams.pValue[slot] = value;
        session.clearTranscript();
        Command(213);
        return session.events(Event::Kind::Box);
    }

    // What a Run that gave up leaves: no fits marked current, no run in
    // progress, no stop pending for the next command.
    void ExpectNothingMade() {
        EXPECT_EQ(CurrentPlots.bFitCurvesValid, 0);
        EXPECT_EQ(window().bRunInProgress, 0);
        EXPECT_EQ(window().bFitInProgress, 0);
        EXPECT_EQ(bAbortComputation, 0);
    }
};

// The grid point of the distribution's largest value.
int LargestPoint() {
    int largest = 1;
    for (int i = 2; i <= nKernelComponents; ++i) {
        if (ContiArrays[1][i] > ContiArrays[1][largest]) {
            largest = i;
        }
    }
    return largest;
}

TEST_F(RefusedLammSettings, CofSWithANegativeFrictionalRatio) {
    constexpr int kFf0Slot = 11;
    const float ff0 = ModelParams.pValue[kFf0Slot];
    ASSERT_GT(ff0, 1.0f);
    // The distribution held before the Run (that of the generated species).
    const auto distribution = [] {
        return nGridArrayPoints > 0
                   ? std::vector<float>(ContiArrays[1] + 1, ContiArrays[1] + nGridArrayPoints + 1)
                   : std::vector<float>{};
    };
    const std::vector<float> held = distribution();
    const std::vector<Event> boxes = RunWith(kFf0Slot, -1);
    ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
    EXPECT_EQ(boxes[0].text.rfind("grid point #", 0), 0u) << boxes[0].text;
    EXPECT_NE(boxes[0].text.find("a diffusion coefficient below 0 fits no particle"),
              std::string::npos)
        << boxes[0].text;
    ExpectNothingMade();
    ASSERT_GT(nKernelComponents, 1);
    ASSERT_NE(ContiArrays[1], nullptr);
    EXPECT_EQ(distribution(), held) << "the distribution held before the Run stays";

    EXPECT_TRUE(RunWith(kFf0Slot, ff0).empty()) << session.transcriptText();
    EXPECT_EQ(CurrentPlots.bFitCurvesValid, 1);
    // The generated species, at 4 S, is where the distribution peaks.
    EXPECT_NEAR(ContiArrays[0][LargestPoint()], 4.0, 0.6);
}

TEST_F(RefusedLammSettings, SeveralNonidealSpeciesWithANegativeD) {
    constexpr int kSecondSpeciesDSlot = 29;
    FitControl.bParamsAsM = 0;
    Command(893);
    ASSERT_EQ(bModelNonidealMultiple, 1);
    session.dialog([](platform::Transfer& record) {
        const std::pair<int, const char*> entries[] = {
            {405, "0.6"}, {406, "6"},  {407, "4"},
            {412, "-1"},  {419, "-2"}, {443, "0.4"},
            {414, "8"},   {413, "4"},  {kSignalPerConcField, "1"}};
        for (const auto& [id, value] : entries) {
            ParamsText(record, id) = value;
        }
    });
    session.enter("1").enter("1.5");
    Command(212);
    ASSERT_EQ(bParamsDialogAccepted, 1) << session.transcriptText();
    ASSERT_EQ(ModelParams.pValue[kSecondSpeciesDSlot], 4.0f);

    const std::vector<Event> boxes = RunWith(kSecondSpeciesDSlot, -4);
    ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
    EXPECT_EQ(boxes[0].text,
              "the non-ideality parameters cannot be used: change them in the Parameters dialog");
    ExpectNothingMade();

    // A Fit of species 1's s from there ends at its first simulation in the
    // same one box.
    ModelParams.pFloated[5] = 1;
    session.clearTranscript();
    Command(215);
    const std::vector<Event> fitBoxes = session.events(Event::Kind::Box);
    ASSERT_EQ(fitBoxes.size(), 1u) << session.transcriptText();
    EXPECT_EQ(fitBoxes[0].text,
              "the non-ideality parameters cannot be used: change them in the Parameters dialog");
    ExpectNothingMade();
    EXPECT_EQ(FitControl.bFitRunning, 0);
    ModelParams.pFloated[5] = 0;

    EXPECT_TRUE(RunWith(kSecondSpeciesDSlot, 4).empty()) << session.transcriptText();
    EXPECT_EQ(CurrentPlots.bFitCurvesValid, 1);
}

// The fits of every scan, one after another.
std::vector<float> AllFits() {
    std::vector<float> fits;
    for (int k = 1; k <= nScans; ++k) {
        fits.insert(fits.end(), ppFit[k] + 1, ppFit[k] + pnPoints[k] + 1);
    }
    return fits;
}

TEST_F(RefusedLammSettings, ADiscreteRunWhoseSolutionFailsKeepsTheFitsShown) {
    Command(198);
    ASSERT_EQ(bModelDiscreteSpecies, 1);
    FitControl.bParamsAsM = 0;
    // Species 1 alone at the generated species' 4 S, nothing floated.
    session.dialog([](platform::Transfer& record) { TypeSpeciesOneAlone(record, "1", "6", "4"); });
    Command(212);
    ASSERT_EQ(bParamsDialogAccepted, 1) << session.transcriptText();
    // The first scan as the initial profile: the species are solved on the
    // solvers' own grid, whose size the options set.
    const auto lammOptions = [this](const std::function<void(platform::Transfer&)>& edit) {
        session.dialog(edit).answer(platform::IdNo, "save new parameters as default?");
        Command(611);
        ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    };
    ASSERT_NO_FATAL_FAILURE(
        lammOptions([](platform::Transfer& r) { LammField(r, 630).checked = true; }));
    ASSERT_EQ(bExpInitialDist, 1);

    const auto run = [this] {
        session.clearTranscript();
        Command(213);
        return session.events(Event::Kind::Box);
    };
    ASSERT_TRUE(run().empty()) << session.transcriptText();
    ASSERT_EQ(CurrentPlots.bFitCurvesValid, 1);
    const std::vector<float> shown = AllFits();
    ASSERT_GT(*std::max_element(shown.begin(), shown.end()), 1.0f) << "the fits hold the boundary";
    const ModelParamsRecord params = ModelParams;

    // Three grid points: every attempt of the solution ends in a
    // discretization error.
    ASSERT_NO_FATAL_FAILURE(lammOptions([](platform::Transfer& r) {
        LammField(r, 615).checked = false;
        LammField(r, 616).text = "3";
        LammField(r, 618).text = "3";
        LammField(r, 619).text = "4";
    }));
    const std::vector<Event> failed = run();
    ASSERT_EQ(failed.size(), 1u) << session.transcriptText();
    EXPECT_EQ(failed[0].caption, "DISCRETIZATION ERROR");
    EXPECT_EQ(CurrentPlots.bFitCurvesValid, 1);
    EXPECT_TRUE(AllFits() == shown) << "the fits shown before the failed Run stay";
    EXPECT_EQ(std::memcmp(&params, &ModelParams, sizeof params), 0);
    EXPECT_EQ(window().bRunInProgress, 0);
    EXPECT_EQ(bAbortComputation, 0);
}

}  // namespace
