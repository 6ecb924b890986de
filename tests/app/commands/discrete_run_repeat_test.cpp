// A discrete-species Run repeated with nothing changed gives the same fits
// and rmsd bit for bit: four Runs in a row, a Run after the Parameters
// dialog was confirmed as it stood, and a Run after the scans were loaded
// again. The scans are made by Generate (one species of 4.4 S and M 60000
// at loading 0.6, ten scans 600 s apart, noise 0.005) in the program as it
// starts; the model is one species at c 0.7, M 60000 and s 4.0, its
// concentration floated, which every Run solves linearly, without and with
// time- and radial-invariant noise; then s fitted, and Runs after the fit.
// The loading a Run fitted was once the loading the next Run simulated the
// species with, and the adaptive time steps of the Lamm solution follow the
// loading at the level of rounding: the fits and the rmsd changed from one
// Run to the next (on forty scans in the rmsd's fifth digit).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/dialogs/lamm_options_dialog.h"
#include "app/dialogs/params_dialog.h"
#include "app/generate_at_startup_fixture.h"
#include "data/common_grid.h"
#include "data/data_set.h"
#include "fitting/rmsd.h"
#include "state/lamm_option_settings.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"

namespace {

constexpr double kDiscreteRepeatRpm = 50000;
constexpr double kDiscreteRepeatS = 4.4;  // S, of the generated species
constexpr double kDiscreteRepeatLoading = 0.6;
constexpr int kDiscreteRepeatScans = 10;
constexpr double kInterval = 600;  // s
constexpr double kDiscreteRepeatNoise = 0.005;

// The first place where two Runs differ (0 when their lengths do), or -1.
long FirstDifference(const std::vector<float>& a, const std::vector<float>& b) {
    if (a.size() != b.size()) {
        return 0;
    }
    const auto d = std::mismatch(a.begin(), a.end(), b.begin());
    return d.first == a.end() ? -1 : d.first - a.begin();
}

class DiscreteRunRepeat : public GenerateAtStartupFixture {
  protected:
    // The discrete model's species 1 as given, in the Parameters dialog; M
    // and s fixed, the concentration floated or not, noise as asked.
    void Species(const char* c, const char* s, bool floated, bool noise) {
        EnterParameters([=](platform::Transfer& r) {
            ParamsText(r, 405) = c;
            ParamsText(r, 406) = "60000";
            ParamsText(r, 407) = s;
            ParamsState(r, 401) = true;
            ParamsState(r, 402) = floated;
            ParamsState(r, 403) = false;
            ParamsState(r, 404) = false;
            ParamsState(r, 431) = noise;
            ParamsState(r, 455) = noise;
        });
    }

    // The species generated into the folder by Generate Single (points
    // 0.006 cm apart, kDiscreteRepeatScans scans kInterval apart, noise kDiscreteRepeatNoise).
    void Generate() {
        Command(198);
        ASSERT_EQ(bModelDiscreteSpecies, 1);
        ASSERT_EQ(FitControl.bParamsAsM, 1);
        ASSERT_NO_FATAL_FAILURE(Species("0.6", "4.4", false, false));
        ASSERT_NO_FATAL_FAILURE(GenerateSpecies("0.006", "600", kDiscreteRepeatScans, "0.005"));
    }

    // The first scan's plateau is the loading diluted radially, e^(-2 s w^2
    // t); in the last scan the boundary has left the region near the
    // meniscus.
    static void ExpectTheSpecies() {
        const double omega = kDiscreteRepeatRpm * M_PI / 30;
        const double diluted = kDiscreteRepeatLoading *
                               std::exp(-2 * kDiscreteRepeatS * 1e-13 * omega * omega * kInterval);
        const auto at = [](int position, float r) {
            const int k = piScanOrder[position];
            const int j = static_cast<int>(
                std::lower_bound(ppRadius[k] + 1, ppRadius[k] + pnPoints[k] + 1, r) - ppRadius[k]);
            return ppData[k][j];
        };
        EXPECT_NEAR(at(1, 6.9f), diluted, 0.03);
        EXPECT_LT(at(kDiscreteRepeatScans, Meniscus.fValue + 0.1f), 0.03);
    }

    // The generated scans loaded by Load New Files, the bottom's pile-up
    // left out of the fit as a user leaves it out.
    void Load() {
        std::vector<std::string> files;
        for (int i = 1; i <= kDiscreteRepeatScans; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "%05d.ra0", i);
            files.push_back(folder + name);
        }
        session.choose(files).enter("1");
        Command(200);
        ASSERT_EQ(nScans, kDiscreteRepeatScans) << session.transcriptText();
        FitRightLim = 7.05f;
        ApplyRightFitLimit();
    }

    // Four Runs, a Run after Parameters OK and a Run after the scans were
    // loaded again give the first Run's fits and rmsd, the species' loading
    // floated (solved linearly by every Run), with or without the noise.
    void ExpectRunsRepeat(bool noise) {
        SCOPED_TRACE(noise ? "with TI and RI noise" : "without noise");
        ASSERT_NO_FATAL_FAILURE(Species("0.7", "4.0", true, noise));
        ASSERT_EQ(bLinearAmplitudes, 1);
        const std::vector<float> first = Run();
        // The model is off the data: the rmsd holds the misfit, not noise.
        EXPECT_GT(first.back(), 0.01f);
        const auto expectFirst = [&first](const std::vector<float>& shown, const char* when) {
            EXPECT_EQ(FirstDifference(shown, first), -1)
                << when << ": rmsd " << shown.back() << " after " << first.back();
        };
        for (const char* when : {"run 2", "run 3", "run 4"}) {
            expectFirst(Run(), when);
        }
        session.dialog([](platform::Transfer&) {});
        Command(212);
        expectFirst(Run(), "after Parameters OK");
        ASSERT_NO_FATAL_FAILURE(Load());
        expectFirst(Run(), "after the reload");
    }

    // Run, and what it shows: every scan's fit, the fitted loading and the
    // rmsd.
    std::vector<float> Run() {
        Command(213);
        std::vector<float> shown;
        for (int k = 1; k <= nScans; ++k) {
            shown.insert(shown.end(), ppFit[k] + 1, ppFit[k] + 1 + pnPoints[k]);
        }
        shown.push_back(DiscreteSpecies.pSpeciesConc[1]);
        shown.push_back(CalculateRmsd());
        return shown;
    }
};

TEST_F(DiscreteRunRepeat, RunsGiveOneFitAfterRunsParametersAndReload) {
    ASSERT_NO_FATAL_FAILURE(Generate());
    ASSERT_NO_FATAL_FAILURE(Load());
    ExpectTheSpecies();
    for (const bool noise : {false, true}) {
        ASSERT_NO_FATAL_FAILURE(ExpectRunsRepeat(noise));
    }
    // s fitted (with the noise) finds the species at the noise's rmsd, and
    // the Runs after the fit repeat it.
    session.dialog([](platform::Transfer& r) { ParamsState(r, 404) = true; });
    Command(212);
    Command(215);
    const std::vector<float> fitted = Run();
    EXPECT_NEAR(DiscreteSpecies.pS[1], kDiscreteRepeatS, 0.01 * kDiscreteRepeatS);
    EXPECT_NEAR(fitted.back(), kDiscreteRepeatNoise, 0.1 * kDiscreteRepeatNoise);
    EXPECT_EQ(FirstDifference(Run(), fitted), -1) << "after the fit";
}

// The same with the absorbance averaged over the scanner's radial
// resolution, switched on in the Lamm-equation options. The averaged
// absorbance is not proportional to the loading, and every Run once
// simulated the species at the loading the Run before had fitted.
TEST_F(DiscreteRunRepeat, RunsWithTheRadialResolutionSimulatedGiveOneFit) {
    ASSERT_NO_FATAL_FAILURE(Generate());
    ASSERT_NO_FATAL_FAILURE(Load());
    ASSERT_EQ(bAbsorbanceData, 1);
    session.dialog([](platform::Transfer& r) {
        LammField(r, 833).checked = true;
        LammField(r, 834).text = "0.02";
    });
    session.answer(platform::IdNo, "save new parameters as default?");
    Command(611);
    ASSERT_EQ(bSimulateRadialResolution, 1);
    ASSERT_EQ(fConvolutionRange, 0.02f);
    for (const bool noise : {false, true}) {
        ASSERT_NO_FATAL_FAILURE(ExpectRunsRepeat(noise));
    }
}

}  // namespace
