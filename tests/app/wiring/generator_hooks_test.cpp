// The generator with the hooks the program installs at start-up: the scans it
// writes hold the discrete-species simulation of Run's engine plus the noise,
// and the mean deviation it draws is the rmsd of that noise; the continuous
// models without their distribution file generate nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "app/hooks/run_engines.h"
#include "app/load_fixture.h"
#include "app/window/program_paths.h"
#include "app/wiring/loader_hooks.h"
#include "data/data_set.h"
#include "data/initial_profile.h"
#include "data/scan_file.h"
#include "data/synthetic_data.h"
#include "fitting/model_params_transfer.h"
#include "numerics/arrays.h"
#include "numerics/random_numbers.h"
#include "platform/canvas.h"
#include "state/model_params.h"
#include "state/run_state.h"
#include "tests/support/model_globals_guard.h"

namespace {

constexpr float kGeneratorRpm = 50000;
constexpr float kConc = 0.5f;
constexpr float kGeneratorS = 4.4f;  // S
constexpr float kGeneratorD = 6.0f;  // 1e-7 cm^2/s
constexpr float kGeneratorNoise = 0.01f;
constexpr float kGeneratorInterval = 600;  // s

class GeneratorHooks : public LoadFixture {
  protected:
    void SetUp() override {
        LoadFixture::SetUp();
        InstallRunEngines();
        InstallGeneratorHooks();
        bModelDiscreteSpecies = 1;
        FitControl.bParamsAsM = 0;
        DiscreteSpecies = DiscreteSpeciesRecord{};
        DiscreteSpecies.pPresent[1] = 1;
        DiscreteSpecies.pSpeciesConc[1] = kConc;
        DiscreteSpecies.pMOrD[1] = kGeneratorD;
        DiscreteSpecies.pS[1] = kGeneratorS;
        Meniscus.fValue = 6.0f;
        Bottom.fValue = 7.2f;
        CollectModelParams();
        session.clearTranscript();
    }
    void TearDown() override {
        FreeInitialProfile();
        SyntheticDataHooks = hooks_;
        RunEngines = engines_;
        LoadFixture::TearDown();
    }

    // The noise comes from a fixed seed, so that its mean and spread are the
    // same on every run.
    void Generate(int n) {
        SeedGaussianDeviate(20261212);
        GenerateSyntheticData(window.get(), 0.005f, kGeneratorRpm, -1, kGeneratorNoise,
                              kGeneratorInterval, 0, n, folder + "0000x.ra0");
    }

    // The texts drawn straight into the window (the run's progress among
    // them).
    std::vector<std::string> DrawnTexts() {
        std::vector<std::string> texts;
        for (const auto& picture : session.window().directDrawing()) {
            for (const auto& op : picture->ops()) {
                if (const auto* text = std::get_if<platform::op::TextOut>(&op)) {
                    texts.push_back(text->text);
                }
            }
        }
        return texts;
    }

    // The point of scan i nearest to radius r.
    static int PointAt(int i, float r) {
        int best = 1;
        for (int k = 1; k <= pnPoints[i]; ++k) {
            if (std::fabs(ppRadius[i][k] - r) < std::fabs(ppRadius[i][best] - r)) {
                best = k;
            }
        }
        return best;
    }

    // The root mean square of data minus fit over every scan's fit range.
    static double NoiseRms() {
        double sumSq = 0;
        int count = 0;
        for (int i = 1; i <= nScans; ++i) {
            for (int k = piFitFirst[i]; k <= piFitLast[i]; ++k) {
                const double e = double(ppData[i][k]) - ppFit[i][k];
                sumSq += e * e;
                ++count;
            }
        }
        return count > 0 ? std::sqrt(sumSq / count) : 0.0;
    }

    modeltest::ModelGlobalsGuard modelGuard;

  private:
    SyntheticDataHookTable hooks_ = SyntheticDataHooks;
    RunEngineTable engines_ = RunEngines;
};

TEST_F(GeneratorHooks, ScansHoldTheSimulatedModelPlusNoiseAndTheMeanDeviationIsDrawn) {
    Generate(3);
    ASSERT_EQ(nScans, 3);
    const double omega = kGeneratorRpm * M_PI / 30.0;
    for (int i = 1; i <= nScans; ++i) {
        // The plateau of a non-interacting species thins by radial dilution:
        // c0 exp(-2 s omega^2 t).
        const double t = kGeneratorInterval * i;
        const double plateau = kConc * std::exp(-2.0 * kGeneratorS * 1e-13 * omega * omega * t);
        for (const float r : {6.5f, 7.0f}) {
            EXPECT_NEAR(ppFit[i][PointAt(i, r)], plateau, 1e-3 * plateau)
                << "scan " << i << " at " << r << " cm";
        }
        // The boundary has left the meniscus.
        EXPECT_LT(ppFit[i][1], 0.2 * plateau) << "scan " << i;
    }
    // The data are the model plus noise of the asked standard deviation.
    double sum = 0;
    int count = 0;
    for (int i = 1; i <= nScans; ++i) {
        for (int k = 1; k <= pnPoints[i]; ++k) {
            sum += double(ppData[i][k]) - ppFit[i][k];
            ++count;
        }
    }
    EXPECT_NEAR(sum / count, 0.0, 1e-3);
    const double rms = NoiseRms();
    EXPECT_NEAR(rms, kGeneratorNoise, 0.1 * kGeneratorNoise);
    // The mean deviation drawn is the rmsd of that noise.
    std::vector<std::string> texts;
    for (const std::string& text : DrawnTexts()) {
        if (text.rfind("mean dev = ", 0) == 0) {
            texts.push_back(text);
        }
    }
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NEAR(std::strtod(texts[0].c_str() + 11, nullptr), rms, 2e-6) << texts[0];
    // The written file holds the data (read as written, without the spike
    // filter of the loaders).
    const std::uint8_t spikes = bExcludeSpikes;
    bExcludeSpikes = 0;
    ScanHeader header;
    int n = 0;
    float *radius = nullptr, *signal = nullptr, *third = nullptr;
    std::uint8_t checked = 0;
    const bool read = ReadScanFile((folder + "00002.ra0").c_str(), &header, &n, &radius, &signal,
                                   &third, &checked, 0) != 0;
    bExcludeSpikes = spikes;
    ASSERT_TRUE(read);
    ASSERT_EQ(n, pnPoints[2]);
    for (int k = 1; k <= n; ++k) {
        ASSERT_NEAR(signal[k], ppData[2][k], 1e-5) << k;
    }
    free_vector(radius, 1, n);
    free_vector(signal, 1, n);
    free_vector(third, 1, n);
}

// Scans of noise alone would pass for a simulation of the model: without
// its distribution a continuous model generates nothing, and says so.
TEST_F(GeneratorHooks, ContinuousModelsWithoutTheirDistributionGenerateNothing) {
    bModelDiscreteSpecies = 0;
    bModelContinuous = 1;
    session.answer(platform::IdYes, "is synthetic distribution normalized?");
    Generate(2);
    EXPECT_EQ(nScans, 0);
    EXPECT_FALSE(std::filesystem::exists(folder + "00001.ra0"));
    EXPECT_TRUE(session.shownBox("put synthetic distribution in"));
    EXPECT_TRUE(session.shownBox("no data generated: the synthetic distribution " +
                                 szDistribScratch + " could not be read"))
        << session.transcriptText();
}

}  // namespace
