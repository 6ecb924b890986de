// A distribution Run repeated on unchanged data and settings gives the same
// distribution, whether it is the first Run after the load or the fifth, and
// whether the data were loaded again in between. Two species (3 and 7 S at
// f/f0 1.25, loadings 0.4 and 0.6) in eight scans 600 s apart, simulated by
// the program's discrete-species model with noise 0.005 and written into
// files; c(s) on 30 points (at the data's f/f0, and at an f/f0 not yet fitted
// with P 0.68), c(s) with time- and radial-invariant noise, c(M) and
// c(s,f/f0), each chosen by its command and Run five times. The computation is the same every time,
// so the numbers are too: each Run's first maximum-entropy solve once
// converged to the tolerance the previous search had left, which made the
// first Run of a setting differ from its later ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "data/common_grid.h"
#include "data/scan_file.h"
#include "distributions/distribution_state.h"
#include "distributions/grid_arrays.h"
#include "fitting/rmsd.h"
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

    // The scans of the two species written into the data folder and loaded
    // from there by the Load command, as a user loads them; the files'
    // paths. The fit limits are set as a user drags them.
    std::vector<std::string> MakeScans() {
        velocity_data::Shape shape;
        shape.scans = 8;
        shape.interval = 600;
        shape.points = 400;
        shape.spacing = 0.003;
        shape.seed = 2031;
        velocity_data::Make(shape);
        std::vector<std::string> files;
        for (int i = 1; i <= nScans; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "%05d.ra1", i);
            files.push_back(folder + name);
            EXPECT_TRUE(WriteScanFile(files.back().c_str(), pnPoints[i], ppRadius[i], ppData[i],
                                      ppThirdColumn[i], "two species", 1, &pScanHeaders[i]));
        }
        FreeDataSet();
        EXPECT_NO_FATAL_FAILURE(Load(files));
        FitLeftLim = 6.05f;
        ApplyLeftFitLimit();
        FitRightLim = 7.1f;
        ApplyRightFitLimit();
        return files;
    }

    void Load(const std::vector<std::string>& files) {
        session.choose(files).enter("1");
        Command(200);
        ASSERT_EQ(nScans, 8);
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
    // c(s) on 30 points over 0-15 S at this f/f0 and confidence level; null:
    // the model's defaults.
    const char* ff0;
    const char* level;
    bool noise;  // time- and radial-invariant noise
};

// Cases in a row whose maximum-entropy searches aim at different tolerances.
const RepeatCase kCases[] = {
    {"c(s)", 275, "1.25", "0.95", false},
    {"c(s) at an f/f0 not yet fitted, P 0.68", 275, "3.0", "0.68", false},
    {"c(s) with TI and RI noise", 275, "1.25", "0.95", true},
    {"c(M)", 235, nullptr, nullptr, false},
    {"c(s,f/f0)", 595, nullptr, nullptr, false},
};

TEST_F(ContiRunRepeat, FiveRunsGiveOneDistributionWithAndWithoutReload) {
    for (const bool reload : {false, true}) {
        for (const RepeatCase& c : kCases) {
            SCOPED_TRACE(std::string(c.name) + (reload ? ", reloaded between" : ""));
            const std::vector<std::string> files = MakeScans();
            Command(275);
            Command(c.command);
            if (c.ff0) {
                Parameters({{406, "0"},
                            {407, "15"},
                            {405, "30"},
                            {419, c.ff0},
                            {413, c.level},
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
                    ASSERT_NO_FATAL_FAILURE(Load(files));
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
                EXPECT_EQ(largest, 0.0f) << "run " << run;
            }
            runfittest::FreeRunArrays();
            FreeDataSet();
            session.clearTranscript();
        }
    }
}

}  // namespace
