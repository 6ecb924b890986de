// The program as it starts, for tests that make scans with Generate Single
// and run a model on them: a folder "generated/" beside the program for the
// scans, the c(s) model chosen with the settings of the run tests, Single
// answered for a distribution file, one species so generated, and the
// plateau of a generated species found in a scan.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/dialogs/params_dialog.h"
#include "app/run_at_startup_fixture.h"
#include "app/window/program_paths.h"
#include "data/common_grid.h"
#include "data/data_set.h"
#include "numerics/random_numbers.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "tests/support/generate_single_script.h"
#include "tests/support/run_fit_scenario.h"

class GenerateAtStartupFixture : public RunAtStartupFixture {
  protected:
    void SetUp() override {
        RunAtStartupFixture::SetUp();
        folder = session.programFolder() + "/generated/";
        std::filesystem::create_directories(folder);
    }

    // Parameters confirmed with what edit sets in its dialog.
    void EnterParameters(const std::function<void(platform::Transfer&)>& edit) {
        session.dialog(edit);
        Command(212);
        ASSERT_EQ(bParamsDialogAccepted, 1);
    }

    // c(s) chosen by its command and its Parameters confirmed with the run
    // tests' settings (runfittest::EnterCofS) and what more sets after them.
    void ChooseCofS(const std::function<void(platform::Transfer&)>& more = {}) {
        Command(275);
        ASSERT_EQ(bModelContinuousInS, 1);
        EnterParameters([more](platform::Transfer& record) {
            runfittest::EnterCofS(record);
            if (more) {
                more(record);
            }
        });
    }

    // Single of the discrete species as Parameters left them, fitted with M
    // and s, into the folder, the noise seeded with the seed: all its
    // questions answered and the scans loaded.
    void GenerateSpecies(const std::string& spacing, const std::string& interval, int scans,
                         const std::string& noise, unsigned seed = 57) {
        session.answer(platform::IdYes, "Fit with M and s");
        generatescript::AnswerSingle(session, spacing, interval, std::to_string(scans), noise,
                                     folder);
        SeedGaussianDeviate(seed);
        Command(214);
        ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        ASSERT_EQ(nScans, scans) << session.transcriptText();
    }

    // Single of the chosen continuous model into the folder, the noise seeded
    // with the seed: all its questions answered and the scans loaded.
    void GenerateFromDistribution(const std::string& spacing, const std::string& interval,
                                  int scans, const std::string& noise, unsigned seed = 57) {
        generatescript::AnswerSingleOfDistribution(session, spacing, interval,
                                                   std::to_string(scans), noise, folder);
        SeedGaussianDeviate(seed);
        Command(214);
        ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        ASSERT_EQ(nScans, scans) << session.transcriptText();
    }

    // Six scans of one species at 4 S (a peak from 3.5 to 4.5 S in the
    // distribution file) generated under c(s) on 30 points with what more
    // sets, 0.01 cm and 600 s apart with noise 0.005.
    void GenerateCoarseOneSpecies(const std::function<void(platform::Transfer&)>& more = {}) {
        std::ofstream(szDistribScratch) << "3.5 0\n4.0 1\n4.5 0\n";
        ASSERT_NO_FATAL_FAILURE(ChooseCofS([more](platform::Transfer& record) {
            ParamsText(record, 405) = "30";
            if (more) {
                more(record);
            }
        }));
        ASSERT_NO_FATAL_FAILURE(GenerateFromDistribution("0.01", "600", 6, "0.005", 5710));
    }

    // The point of the scan halfway between the boundary of a species of s
    // (S) at the rotor speed (rpm), r = m exp(s w^2 t), and the bottom: where
    // the species' plateau lies.
    static int PlateauPoint(int scan, double s, double rpm) {
        const double omega = rpm * M_PI / 30;
        const double boundary =
            Meniscus.fValue * std::exp(s * 1e-13 * omega * omega * pScanHeaders[scan].dTime);
        const double middle = 0.5 * (boundary + Bottom.fValue);
        int k = 1;
        while (k < pnPoints[scan] && ppRadius[scan][k] < middle) {
            ++k;
        }
        return k;
    }

    std::string folder;
};
