// The program as its start-up leaves it, with scans of one species of known
// s and M (tests/app/one_species_scans.h) loaded as a user loads them, for
// the tests that switch between the continuous models and run them: the
// model commands with the answers their questions ask for, the Parameters
// dialog confirmed or looked at, and the peak of the distribution a Run
// left.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/dialogs/params_dialog.h"
#include "app/lamm_option_typed.h"
#include "app/one_species_scans.h"
#include "app/started_program_fixture.h"
#include "data/common_grid.h"
#include "data/data_set.h"
#include "distributions/distribution_state.h"
#include "distributions/grid_arrays.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"

class OneSpeciesAtStartup : public StartedProgramFixture {
  protected:
    void SetUp() override {
        StartedProgramFixture::SetUp();
        bWizardMessages = 0;
    }

    // Four scans of the species at 1500 to 6000 s, loaded by Load New Files
    // with the shown answer taken at the radial resolution the
    // size-and-shape models ask for (0.003 cm, set by its command first);
    // meniscus, bottom and fitting limits placed as a user drags them.
    void LoadSpecies() {
        session.enter("0.003").answer(platform::IdNo, "save as startup default?");
        Run(590);
        ASSERT_EQ(fRadialResolution, 0.003f);
        const std::string folder = session.programFolder() + "/species/";
        std::filesystem::create_directories(folder);
        std::vector<std::string> paths;
        for (const std::string& name : one_species::WriteScans(folder, {1500, 3000, 4500, 6000})) {
            paths.push_back(folder + name);
        }
        // The written scans carry no time stamps to check.
        bCheckTimeStamps = 0;
        session.choose(paths).enterShown();
        Run(200);
        ASSERT_EQ(nScans, 4) << session.transcriptText();
        one_species::PlaceCellAndFitLimits();
        session.clearTranscript();
    }

    // The model's command with the answers its questions ask for: f(M)
    // declines a new calibration, vbar(M) takes the constants it offers.
    void Choose(int item) {
        if (item == 887) {
            session.answer(platform::IdNo, "enter new s(M) power-law calibration?");
        } else if (item == 279) {
            session.enterShown().enterShown().enterShown();
        }
        Run(item);
        ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        ASSERT_EQ(bModelContinuous, 1) << session.transcriptText();
    }

    // Parameters confirmed with what edit sets in its dialog.
    void EnterParameters(const std::function<void(platform::Transfer&)>& edit) {
        session.dialog(edit);
        Run(212);
        ASSERT_EQ(bParamsDialogAccepted, 1) << session.transcriptText();
    }

    // The Lamm equation's grid set coarse by its command, as a user sets it.
    void CoarseLammGrid(int points) {
        lammoption::CoarseGrid(
            session, [this](int id) { Run(id); }, points);
    }

    // The Parameters dialog cancelled: the template it showed and the
    // values it offered.
    platform::headless::Event Offered() {
        session.dialog([](platform::Transfer&) {}, platform::IdCancel);
        Run(212);
        const auto dialogs = session.events(platform::headless::Event::Kind::Dialog);
        EXPECT_FALSE(dialogs.empty()) << session.transcriptText();
        return dialogs.empty() ? platform::headless::Event{} : dialogs.back();
    }

    // The mean abscissa of the distribution a Run left, weighted by its
    // values: s for the models over s (the size-and-shape models included),
    // the molar mass for those over molar masses.
    static double Mean(bool overMasses) {
        double sum = 0, weighted = 0;
        if (bModelCsFf0 || bModelCsFf0Discrete) {
            for (int i = 1; i <= n2DComponents; ++i) {
                sum += p2DValues[i];
                weighted += p2DValues[i] * p2DS[i];
            }
            return weighted / sum;
        }
        for (int i = 1; i <= nKernelComponents; ++i) {
            const double x = overMasses ? pContiGridAux[i] : ContiArrays[0][i];
            sum += ContiArrays[1][i];
            weighted += ContiArrays[1][i] * x;
        }
        return weighted / sum;
    }
};
