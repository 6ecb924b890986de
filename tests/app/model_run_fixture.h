// A main window with the start-up hooks of the program (given back at the
// end) on which a model is chosen, set in its Parameters dialog and run:
// generated sedimentation-velocity scans or measured light-scattering
// autocorrelations loaded as a user loads them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/dialogs/params_dialog.h"
#include "app/model_flags_fixture.h"
#include "app/species_one_typed.h"
#include "app/wiring/txla_app.h"
#include "data/data_set.h"
#include "data/file_list.h"
#include "data/synthetic_data.h"
#include "fitting/model_params_transfer.h"
#include "lamm/geometry_fe_integrals.h"
#include "plot/main_plots.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/solution_params.h"
#include "tests/support/dls_text.h"
#include "tests/support/generate_single_script.h"
#include "tests/support/run_fit_scenario.h"

class ModelRunFixture : public ModelWindowFixture {
  protected:
    void SetUp() override {
        ModelWindowFixture::SetUp();
        folder = session.programFolder() + "/data/";
        std::filesystem::create_directories(folder);
        InstallStartupHooks();
        bWizardMessages = 0;
        bCheckTimeStamps = 0;
        bAlwaysLoadG2 = 0;
    }
    void TearDown() override {
        runfittest::FreeRunArrays();
        DeleteDataPlots();
        FreeDataSet();
        FreeFileList();
        bDlsData = 0;
        ModelWindowFixture::TearDown();
    }

    // Three scans of one species (4.4 S, 6e-7 cm^2/s) 600 s apart at
    // 50000 rpm, without noise, from a cell of 6.0 to 7.2 cm.
    void LoadVelocityScans() {
        // The discrete model is chosen first, as a user leaves the model of
        // a case before: what that model parked comes back onto the cell
        // and slots it left, before the cell of these scans is set.
        Command(198);
        Meniscus = Bottom = Baseline = FitParam{};
        ModelParams = ModelParamsRecord{};
        FitLeftLim = FitRightLim = 0;
        Meniscus.fValue = 6.0f;
        Bottom.fValue = 7.2f;
        CollectModelParams();
        SetSpeciesOne("1.0", "6.0", "4.4");
        // A case before may have loaded scans generated here: fresh data
        // replace them and their files.
        FreeDataSet();
        FreeFileList();
        generatescript::AnswerOverwriteOfEarlierScans(session, folder);
        GenerateSyntheticData(window.get(), 0.01f, 50000, -1, 0, 600, 0, 3, folder + "00000.ra0");
        bInteractiveRun = 0;
        ASSERT_EQ(nScans, 3);
        ASSERT_EQ(bDlsData, 0);
        ASSERT_GT(pnPoints[1], 100);
    }

    // Two light-scattering measurements of one decay: their intensity
    // autocorrelation g(2) - 1 falls as exp(-tau/decay) (decay in s), so the
    // field autocorrelation loaded from them as exp(-tau/(2 decay)).
    void LoadLightScattering(double decay = 1e-4) {
        session.choose(WriteOneDecayMeasurements(folder, decay));
        Command(298);
        ASSERT_EQ(bDlsData, 1);
        ASSERT_EQ(nScans, 2);
    }

    // Species 1 on, the others off, by D and s, nothing fitted.
    void SetSpeciesOne(const char* conc, const char* d, const char* s) {
        if (FitControl.bParamsAsM) {
            Command(217);
        }
        session.dialog(
            [=](platform::Transfer& record) { TypeSpeciesOneAlone(record, conc, d, s); });
        Command(212);
        ASSERT_EQ(bParamsDialogAccepted, 1) << session.transcriptText();
    }

    std::string folder;

  private:
    runfittest::RunStateKept runState_;
};
