// Velocity scans, light-scattering records used as a user uses them (an
// untouched OK in Parameters, a Run, a Fit, another model chosen), the same
// scans again, from the program's start-up: the scans find their analysis as
// they left it (the parametrization by M, the species' values, the fitting
// limits, the solvent), so that the Parameters dialog opens with the same
// record and the Fit gives what it gave before the records.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "app/data_states_fixture.h"
#include "data/scan_file.h"
#include "data/scan_format.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/solution_params.h"
#include "tests/support/model_globals_guard.h"

namespace {

using platform::headless::Event;

class ScansAfterLightScattering : public DataStatesFixture {
  protected:
    // What a user sees of the analysis of the loaded scans: the Parameters
    // dialog as it opens (then cancelled), the parametrization with its menu
    // mark, the fitting limits and the solvent.
    struct Seen {
        platform::Transfer dialog;
        std::uint8_t byMass = 0;
        bool byMassMarked = false;
        float left = 0, right = 0;
        float viscosity = 0;
        bool operator==(const Seen&) const = default;
    };
    Seen Look() {
        Seen seen;
        session.clearTranscript();
        session.dialog([](platform::Transfer&) {}, platform::IdCancel);
        Run(212);
        const std::vector<Event> shown = session.events(Event::Kind::Dialog);
        EXPECT_EQ(shown.size(), 1u) << session.transcriptText();
        if (!shown.empty()) {
            seen.dialog = shown[0].before;
        }
        seen.byMass = FitControl.bParamsAsM;
        seen.byMassMarked = session.window().isChecked(217);
        seen.left = FitLeftLim;
        seen.right = FitRightLim;
        seen.viscosity = SolutionParams.fRelViscosity;
        session.clearTranscript();
        return seen;
    }
    // The Fit's result: every parameter value and the rmsd.
    struct Fitted {
        std::vector<float> values;
        float rmsd = 0;
    };
    Fitted Fit() {
        session.clearTranscript();
        Run(215);
        session.dropPendingAnswers();
        Fitted fitted;
        fitted.values.assign(ModelParams.pValue + 1, ModelParams.pValue + 13);
        fitted.rmsd = FitControl.fRmsd;
        return fitted;
    }
    // The same scans loaded as Load loads them, after a Fit left its
    // parameter file beside them: the previous analysis is not taken, as a
    // user loading them afresh would not.
    void LoadFittedScansAgain() {
        const std::string folder = session.programFolder() + "/data/";
        std::vector<std::string> paths;
        for (const std::string& name : WriteSigmoidScans(folder, 5)) {
            paths.push_back(folder + name);
        }
        session.choose(paths).enterShown().answer(platform::IdNo, "load previous analysis?");
        Run(200);
        ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        ASSERT_EQ(nScans, 5) << session.transcriptText();
        ASSERT_EQ(bDlsData, 0);
        session.clearTranscript();
    }
    // What a user does with the records: an untouched OK in Parameters, a
    // Run, a Fit and another model chosen (the D distribution).
    void UseTheRecords() {
        session.dialog([](platform::Transfer&) {}, platform::IdOk);
        Run(212);
        Run(213);
        Run(215);
        Run(502);
        session.dropPendingAnswers();
        ASSERT_EQ(bDlsData, 1);
        ASSERT_EQ(bModelDlsD, 1) << session.transcriptText();
        session.clearTranscript();
    }
    static void ExpectSameFit(const Fitted& fresh, const Fitted& again) {
        EXPECT_NEAR(again.rmsd, fresh.rmsd, 1e-3 * fresh.rmsd);
        for (std::size_t k = 0; k < fresh.values.size(); ++k) {
            EXPECT_NEAR(again.values[k], fresh.values[k], 1e-3 * std::fabs(fresh.values[k]))
                << "slot " << k + 1;
        }
    }

    modeltest::ModelGlobalsGuard modelGuard;
};

// The scans as loaded from start-up, and as fitted: each time the records
// come between two loads of the same scans and are used, the scans find what
// they left.
TEST_F(ScansAfterLightScattering, FindWhatTheyLeft) {
    ASSERT_NO_FATAL_FAILURE(Load(DataState::Velocity));
    const Seen fresh = Look();
    ASSERT_EQ(fresh.byMass, 1);

    ASSERT_NO_FATAL_FAILURE(Load(DataState::LightScattering));
    ASSERT_EQ(FitControl.bParamsAsM, 0) << "the records are parametrized by D";
    ASSERT_NO_FATAL_FAILURE(UseTheRecords());
    ASSERT_NO_FATAL_FAILURE(Load(DataState::Velocity));
    EXPECT_EQ(Look(), fresh);

    const Fitted first = Fit();
    ASSERT_GT(first.rmsd, 0) << session.transcriptText();
    const Seen fitted = Look();
    for (int records = 1; records <= 2; ++records) {
        ASSERT_NO_FATAL_FAILURE(Load(DataState::LightScattering));
        ASSERT_NO_FATAL_FAILURE(UseTheRecords());
    }
    ASSERT_NO_FATAL_FAILURE(LoadFittedScansAgain());
    EXPECT_EQ(Look(), fitted);
    ExpectSameFit(first, Fit());
}

}  // namespace
