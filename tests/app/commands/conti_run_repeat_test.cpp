// A distribution Run repeated on unchanged data and settings gives the same
// distribution, whether it is the first Run after the load or the fifth, and
// whether the data were loaded again in between. Two species (3 and 7 S at
// f/f0 1.25, loadings 0.4 and 0.6) in eight scans made by the generator into
// files; c(s) on 30 points, c(s) with time- and radial-invariant noise, c(M)
// and c(s,f/f0), each chosen by its command and Run five times.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "data/common_grid.h"
#include "data/synthetic_data.h"
#include "distributions/distribution_state.h"
#include "distributions/grid_arrays.h"
#include "fitting/rmsd.h"
#include "numerics/random_numbers.h"
#include "state/continuous_model_settings.h"
#include "state/preference_settings.h"
#include "state/solution_params.h"
#include "tests/app/commands/fit_window_fixture.h"
#include "tests/support/two_species_velocity_data.h"

namespace {

class ContiRunRepeat : public FitWindowFixture {
  protected:
    void SetUp() override {
        FitWindowFixture::SetUp();
        bModelDiscreteSpecies = 0;
        ShowSAndD();
    }

    // The scans of the two species written into the data folder and loaded;
    // the files' paths.
    std::vector<std::string> MakeScans() {
        SolutionParams.fVbar = SolutionParams.fVbar20 = 0.73f;
        SolutionParams.fBufferDensity = 0.99823f;
        SolutionParams.fRelViscosity = 1.0f;
        Command(198);
        Parameters({{405, "1.0"},
                    {406, std::to_string(velocity_data::DiffusionOf(3.0) * 1e7)},
                    {407, "3.0"},
                    {412, "0.6"},
                    {413, std::to_string(velocity_data::DiffusionOf(7.0) * 1e7)},
                    {414, "7.0"}},
                   {{401, true}, {408, true}});
        SeedGaussianDeviate(2031);
        GenerateSyntheticData(window.get(), 0.003f, 50000, -1, 0.005f, 600, 0, 8,
                              folder + "00000.ra0");
        bInteractiveRun = 0;
        std::vector<std::string> files;
        for (int i = 1; i <= nScans; ++i) {
            files.push_back(folder + ppFileNames[i]);
        }
        FitRightLim = 7.1f;
        ApplyRightFitLimit();
        return files;
    }

    // The shown distribution: the values over the grid and, for the
    // two-dimensional model, every value over s and f/f0; and the rmsd.
    static std::vector<float> Shown() {
        std::vector<float> values(ContiArrays[1] + 1, ContiArrays[1] + 1 + nKernelComponents);
        if (bModelCsFf0) {
            values.insert(values.end(), p2DValues + 1, p2DValues + 1 + n2DComponents);
        }
        values.push_back(CalculateRmsd());
        return values;
    }

  private:
    modeltest::Keep<std::uint8_t> threads_{bUseMultipleThreads};
};

struct RepeatCase {
    const char* name;
    int command;  // after c(s) (275)
    bool grid30;  // c(s) on 30 points over 0-15 S
    bool noise;   // time- and radial-invariant noise
};

const RepeatCase kCases[] = {
    {"c(s)", 275, true, false},
    {"c(s) with TI and RI noise", 275, true, true},
    {"c(M)", 235, false, false},
    {"c(s,f/f0)", 595, false, false},
};

TEST_F(ContiRunRepeat, FiveRunsGiveOneDistributionWithAndWithoutReload) {
    for (const bool reload : {false, true}) {
        for (const RepeatCase& c : kCases) {
            SCOPED_TRACE(std::string(c.name) + (reload ? ", reloaded between" : ""));
            const std::vector<std::string> files = MakeScans();
            Command(275);
            Command(c.command);
            if (c.grid30) {
                Parameters({{406, "0"},
                            {407, "15"},
                            {405, "30"},
                            {419, "1.25"},
                            {420, "0.73"},
                            {421, "0.99823"},
                            {426, "0.01002"}},
                           {{416, false}});
            }
            if (c.noise) {
                session.dialog([](platform::Transfer& record) {
                    ParamsState(record, 431) = true;
                    ParamsState(record, 455) = true;
                });
                Command(212);
                ASSERT_EQ(FitControl.bFitTINoise, 1);
                ASSERT_EQ(bFitRINoise, 1);
            }
            std::vector<float> first;
            for (int run = 1; run <= 5; ++run) {
                if (reload && run > 1) {
                    session.choose(files).enter("1");
                    Command(200);
                    ASSERT_EQ(nScans, 8);
                }
                Command(213);
                ASSERT_TRUE(ContiArrays[1]) << session.transcriptText();
                const std::vector<float> shown = Shown();
                ASSERT_GT(shown.size(), 20u) << session.transcriptText();
                if (run == 1) {
                    first = shown;
                    continue;
                }
                ASSERT_EQ(shown.size(), first.size());
                float largest = 0;
                for (std::size_t k = 0; k < shown.size(); ++k) {
                    largest = std::max(largest, std::fabs(shown[k] - first[k]));
                }
                EXPECT_LE(largest, 1e-6f) << "run " << run;
            }
            runfittest::FreeRunArrays();
            FreeDataSet();
            session.clearTranscript();
        }
    }
}

}  // namespace
