// A main window with the hooks the program installs at start-up (the plots of
// a load, the simulations, the discrete fit, the run engines and the
// generator), given back at the end, for tests that generate scans and run or
// fit a model on them by command: a cell from 6.0 to 7.2 cm, no wizard
// remarks, no stop asked, and the run's arrays and plots freed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/dialogs/params_dialog.h"
#include "app/lamm_option_typed.h"
#include "app/load_fixture.h"
#include "app/window/peak_labels.h"
#include "data/synthetic_data.h"
#include "fitting/model_params_transfer.h"
#include "state/lamm_option_settings.h"
#include "state/lamm_solver_state.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/realtime_update.h"
#include "state/serial_fit.h"
#include "tests/support/run_fit_scenario.h"

class FitWindowFixture : public LoadFixture {
  protected:
    void SetUp() override {
        LoadFixture::SetUp();
        bWizardMessages = 0;
        bFitStoppedByUser = 0;
        PlaceCell();
    }
    void TearDown() override {
        // The peak labels of Show Peak Mw wait for a paint that the headless
        // session never makes: left, the next test's window would show them.
        DeletePeakLabels();
        bPeakButtonsBusy = false;
        runfittest::FreeRunArrays();
        DeleteDataPlots();
        LoadFixture::TearDown();
    }

    // The parameters shown as s and D, switched by the command as a user
    // switches them. The switch applies the model's parameters, meniscus and
    // bottom among them, so the cell is placed again afterwards.
    void ShowSAndD() {
        if (FitControl.bParamsAsM) {
            Command(217);
        }
        ASSERT_EQ(FitControl.bParamsAsM, 0);
        PlaceCell();
    }

    // The Parameters dialog with the entries given (control id, text), no
    // noise fitted, and the boxes set as given.
    void Parameters(const std::vector<std::pair<int, std::string>>& entries,
                    const std::vector<std::pair<int, bool>>& boxes) {
        session.dialog([=](platform::Transfer& record) {
            for (const auto& [id, text] : entries) {
                ParamsText(record, id) = text;
            }
            for (const auto& [id, on] : boxes) {
                ParamsState(record, id) = on;
            }
            ParamsState(record, 431) = false;
            ParamsState(record, 455) = false;
        });
        Command(212);
        ASSERT_EQ(bParamsDialogAccepted, 1);
    }

    // Species 1 on at the given loading, D and s (the other species as they
    // stand); its s and D floated or not.
    void SetSpeciesOne(float conc, float d, float s, bool floated) {
        Parameters(
            {{405, std::to_string(conc)}, {406, std::to_string(d)}, {407, std::to_string(s)}},
            {{401, true}, {402, false}, {403, floated}, {404, floated}});
    }

    // Species 1 alone at loading 0.5 (floated) and the given D and s, floated
    // or not, written into the model directly as a parameter file would.
    static void PutSpeciesOne(float d, float s, bool floated) {
        DiscreteSpecies = DiscreteSpeciesRecord{};
        DiscreteSpecies.pPresent[1] = 1;
        DiscreteSpecies.pSpeciesConc[1] = 0.5f;
        DiscreteSpecies.pConcFloated[1] = 1;
        DiscreteSpecies.pMOrD[1] = d;
        DiscreteSpecies.pMOrDFloated[1] = floated;
        DiscreteSpecies.pS[1] = s;
        DiscreteSpecies.pSFloated[1] = floated;
        CheckFloatingParams();
        CollectModelParams();
    }

    // The Lamm equation's grid of the given number of points, set by its
    // command as a user sets it, not kept as the default. A fit that tests
    // what it finds, not how finely the equation is solved, runs on a
    // coarser grid than the start's 1000 points for a fraction of the time.
    void LammGridPoints(int points) {
        SetLammOption(616, points);
        ASSERT_EQ(LammSolverState.nGridPoints, points);
    }

    // The upper limit of the grid the solver chooses for each species from
    // its boundary's width, set by the Lamm equation's command as a user
    // sets it, not kept as the default: the start's limit of 2000 points for
    // a boundary the fit finds as well on a tenth of them.
    void LammGridUpperLimit(int points) {
        if (nGridUpperLimit == points) {
            return;
        }
        SetLammOption(619, points);
        ASSERT_EQ(nGridUpperLimit, points);
    }

    // One field of the Lamm equation's options typed and confirmed, the
    // offer to save them as the default declined.
    void SetLammOption(int field, int value) {
        lammoption::Type(
            session, [this](int id) { Command(id); }, field, value);
    }

    // The cell from 6.0 to 7.2 cm, in the parameter vector too, from which
    // the Parameters dialog and the model's commands take it.
    static void PlaceCell() {
        Meniscus.fValue = 6.0f;
        Bottom.fValue = 7.2f;
        CollectModelParams();
    }

  private:
    runfittest::RunStateKept runState_;
};
