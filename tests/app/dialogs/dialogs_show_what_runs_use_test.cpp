// What a dialog shows is what the program holds and what the next Run uses,
// from the program's start-up: a c(s) range shows the digits it was typed
// with; an untouched OK of Parameters after a load leaves the next Run as it
// was; the planner opens with s computed from M, vbar and f/f0.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/dialogs/params_dialog.h"
#include "app/dialogs/planner_dialog.h"
#include "app/sigmoid_scans_at_startup.h"
#include "equilibrium/planner_params.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/solution_params.h"
#include "tests/equilibrium/planner_sample.h"
#include "tests/support/model_globals_guard.h"

namespace {

using platform::Transfer;

class DialogsAtStartup : public SigmoidScansAtStartup {
  protected:
    void SetUp() override {
        SigmoidScansAtStartup::SetUp();
        bWizardMessages = 0;
    }
    // The Parameters dialog cancelled: the record it opened with.
    Transfer Opened() {
        Transfer opened;
        session.dialog([&opened](Transfer& r) { opened = r; }, platform::IdCancel);
        Run(212);
        return opened;
    }
    modeltest::ModelGlobalsGuard modelGuard;
};

// The range of c(s) typed into the Parameters dialog is shown again with the
// digits it was typed with, also where "%.1f" would round it to 0.0.
TEST_F(DialogsAtStartup, ATypedRangeOfCofSIsShownWithItsDigits) {
    LoadScans();
    Run(275);
    ASSERT_EQ(bModelContinuousInS, 1) << session.transcriptText();
    struct Case {
        const char* min;
        const char* max;
        const char* shownMin;
        const char* shownMax;
    };
    const Case cases[] = {{"0.001", "0.01", "0.001", "0.01"},
                          {"0.5", "15", "0.5", "15.0"},
                          {"1.25", "12.75", "1.25", "12.75"}};
    for (const Case& c : cases) {
        session.dialog([&c](Transfer& r) {
            ParamsText(r, 406) = c.min;
            ParamsText(r, 407) = c.max;
        });
        Run(212);
        ASSERT_EQ(bParamsDialogAccepted, 1) << c.min << session.transcriptText();
        const Transfer shown = Opened();
        EXPECT_EQ(ParamsText(shown, 406), c.shownMin);
        EXPECT_EQ(ParamsText(shown, 407), c.shownMax);
    }
}

// After a load, a discrete Run solves the loading its box shows floated: an
// untouched OK of Parameters, or its Cancel, changes neither the loading nor
// the rmsd of the next Run.
TEST_F(DialogsAtStartup, AnUntouchedParametersDialogLeavesTheNextRunAsItWas) {
    LoadScans();
    ASSERT_EQ(bModelDiscreteSpecies, 1);
    const auto run = [this] {
        Run(213);
        return std::make_pair(ModelParams.pValue[9], FitControl.fRmsd);
    };
    const auto first = run();
    EXPECT_NE(first.first, 0.5f) << "the loading of the start species is solved";
    for (const platform::Answer answer : {platform::IdOk, platform::IdCancel}) {
        bool ticked = false;
        session.dialog([&ticked](Transfer& r) { ticked = ParamsState(r, 402); }, answer);
        Run(212);
        EXPECT_TRUE(ticked);
        EXPECT_EQ(run(), first) << (answer == platform::IdOk ? "OK" : "Cancel");
    }
}

// The planner's dialog opens with the s of both species computed from M,
// vbar and f/f0 in the solvent, as its OK makes them.
TEST_F(DialogsAtStartup, ThePlannerOpensWithTheSComputedFromMAndFf0) {
    Transfer opened;
    session.dialog([&opened](Transfer& r) { opened = r; }, platform::IdCancel);
    Run(874);
    ASSERT_FALSE(opened.fields.empty()) << session.transcriptText();
    const SolutionParamsRecord& solvent = SolutionParams;
    const double eta = 0.01002 * solvent.fRelViscosity;
    const TimeToEqParamsRecord& p = TimeToEqParams;
    for (const auto& [id, mass] : {std::pair{412, p.m1}, std::pair{405, p.m2}}) {
        const double s =
            planner_test::Hydrodynamics(mass, solvent.fVbar, solvent.fBufferDensity, 20, 1.4, eta)
                .s;
        EXPECT_NEAR(std::atof(TimeToEqField(opened, id).text.c_str()), s, 2e-3 * s) << id;
    }
}

}  // namespace
