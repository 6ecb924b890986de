// A distribution Run repeated on unchanged data and settings gives the same
// distribution, whether it is the first Run after the load or a later one,
// and whether the data were loaded again in between. Two species (3 and 7 S at
// f/f0 1.25, loadings 0.4 and 0.6) in eight scans 600 s apart, simulated by
// the program's discrete-species model with noise 0.005, written into files
// and loaded from them by the Load command; c(s) on 30 points (at the data's
// f/f0, and at an f/f0 not yet fitted with P 0.68), c(s) with time- and
// radial-invariant noise, c(M) and c(s,f/f0) (on twelve s values, on data
// pre-averaged at 0.003 cm, as that model asks), each chosen by its command
// and Run three times. The computation is the same every time, and so are the
// numbers: the first maximum-entropy solve of a Run once converged to the
// tolerance the previous search had left, which made the first Run of a
// setting differ from its later ones. The second Run shows that fault, the
// third that the later Runs stay with the first.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "data/common_grid.h"
#include "distributions/distribution_state.h"
#include "distributions/grid_arrays.h"
#include "fitting/rmsd.h"
#include "state/continuous_model_settings.h"
#include "state/preference_settings.h"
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

    // The scans of the two species written into the data folder; the files'
    // paths. Nothing is loaded afterwards.
    std::vector<std::string> WriteScans() {
        velocity_data::Shape shape;
        shape.scans = 8;
        shape.interval = 600;
        shape.points = 400;
        shape.spacing = 0.003;
        shape.seed = 2031;
        velocity_data::Make(shape);
        return velocity_data::WriteScansAndFree(folder);
    }

    // The radial resolution set by its command (nothing loaded), as the
    // size-and-shape model asks for on data this fine.
    void SetRadialResolution(const char* resolution) {
        if (std::stof(resolution) == fRadialResolution) {
            return;
        }
        session.enter(resolution).answer(platform::IdNo, "save as startup default?");
        Command(590);
        ASSERT_EQ(fRadialResolution, std::stof(resolution));
    }

    // The scans loaded by the Load command, as a user loads them, and the fit
    // limits set.
    void Load(const std::vector<std::string>& files) {
        session.choose(files).enter("1");
        Command(200);
        ASSERT_EQ(nScans, 8);
        FitLeftLim = 6.05f;
        ApplyLeftFitLimit();
        FitRightLim = 7.1f;
        ApplyRightFitLimit();
    }

    // The model chosen by its command after c(s), and for c(s) on 30 points
    // its parameters; noise as asked.
    void Choose(int command, const char* ff0, const char* level, bool noise) {
        Command(275);
        Command(command);
        if (ff0) {
            Parameters({{406, "0"},
                        {407, "15"},
                        {405, "30"},
                        {419, ff0},
                        {413, level},
                        {420, "0.73"},
                        {421, "0.99823"},
                        {426, "0.01002"}},
                       {{416, false}});
        }
        if (command == 595) {
            // Twelve s values (times ten of f/f0): each Run solves the Lamm
            // equation for every point of the grid, and a coarse grid repeats
            // as a fine one does.
            Parameters({{405, "12"}}, {});
            ASSERT_EQ(fContiResolution, 12.0f);
        }
        if (command == 235) {
            // A mass range whose species sediment within the fitting limits
            // (the range the switch from c(s) takes is of the s grid's
            // companion masses, none of whose boundaries moves, and is
            // refused).
            Parameters({{406, "10000"}, {407, "500000"}}, {});
        }
        if (noise) {
            session.dialog([](platform::Transfer& record) {
                ParamsState(record, 431) = true;
                ParamsState(record, 455) = true;
            });
            Command(212);
            ASSERT_EQ(FitControl.bFitTINoise, 1);
            ASSERT_EQ(bFitRINoise, 1);
        }
        ASSERT_EQ(bModelCsFf0, command == 595 ? 1 : 0) << session.transcriptText();
        ASSERT_EQ(bModelContinuousInS, command == 275 ? 1 : 0);
    }

    // Run, and the distribution it shows.
    std::vector<float> Run() {
        Command(213);
        EXPECT_TRUE(ContiArrays[1]) << session.transcriptText();
        if (!ContiArrays[1]) {
            return {};
        }
        return Shown();
    }

    static float LargestDifference(const std::vector<float>& a, const std::vector<float>& b) {
        EXPECT_EQ(a.size(), b.size());
        float largest = 0;
        for (std::size_t k = 0; k < std::min(a.size(), b.size()); ++k) {
            largest = std::max(largest, std::fabs(a[k] - b[k]));
        }
        return largest;
    }

    void FreeAnalysis() {
        runfittest::FreeRunArrays();
        FreeDataSet();
        session.clearTranscript();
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
};

struct RepeatCase {
    const char* name;
    int command;  // after c(s) (275)
    // c(s) on 30 points over 0-15 S at this f/f0 and confidence level; null:
    // the model's defaults.
    const char* ff0;
    const char* level;
    bool noise;              // time- and radial-invariant noise
    const char* resolution;  // radial resolution of the load (cm)
};

// Cases in a row whose maximum-entropy searches aim at different tolerances.
const RepeatCase kRepeatCases[] = {
    {"c(s)", 275, "1.25", "0.95", false, "0.001"},
    {"c(s) at an f/f0 not yet fitted, P 0.68", 275, "3.0", "0.68", false, "0.001"},
    {"c(s) with TI and RI noise", 275, "1.25", "0.95", true, "0.001"},
    {"c(M)", 235, nullptr, nullptr, false, "0.001"},
    {"c(s,f/f0)", 595, nullptr, nullptr, false, "0.003"},
};

TEST_F(ContiRunRepeat, ThreeRunsGiveOneDistributionWithAndWithoutReload) {
    for (const bool reload : {false, true}) {
        for (const RepeatCase& c : kRepeatCases) {
            SCOPED_TRACE(std::string(c.name) + (reload ? ", reloaded between" : ""));
            const std::vector<std::string> files = WriteScans();
            ASSERT_NO_FATAL_FAILURE(SetRadialResolution(c.resolution));
            ASSERT_NO_FATAL_FAILURE(Load(files));
            ASSERT_NO_FATAL_FAILURE(Choose(c.command, c.ff0, c.level, c.noise));
            std::vector<float> first;
            for (int run = 1; run <= 3; ++run) {
                if (reload && run > 1) {
                    ASSERT_NO_FATAL_FAILURE(Load(files));
                }
                const std::vector<float> shown = Run();
                ASSERT_GT(shown.size(), 20u) << session.transcriptText();
                if (run == 1) {
                    first = shown;
                    continue;
                }
                EXPECT_EQ(LargestDifference(shown, first), 0.0f) << "run " << run;
            }
            FreeAnalysis();
        }
    }
}

// c(M) and c(s,f/f0) chosen before any data are loaded, then Run on the
// data, give the distribution of the model chosen after the load, over the
// same grid range. (Without data the default s range of c(s,f/f0) is its own,
// 2 to 20 S; with data it is the image of the default molar-mass range.)
TEST_F(ContiRunRepeat, ModelChosenBeforeTheLoadRunsAsChosenAfterIt) {
    const struct {
        const RepeatCase& model;
        const char* low;
        const char* high;
    } cases[] = {{kRepeatCases[3], "10000", "500000"}, {kRepeatCases[4], "1.5", "18"}};
    for (const auto& [c, low, high] : cases) {
        SCOPED_TRACE(c.name);
        const auto range = [&, low = low, high = high] {
            session.dialog([=](platform::Transfer& record) {
                ParamsText(record, 406) = low;
                ParamsText(record, 407) = high;
            });
            Command(212);
            EXPECT_EQ(fContiMin, std::stof(low));
            EXPECT_EQ(fContiMax, std::stof(high));
        };
        const std::vector<std::string> files = WriteScans();
        ASSERT_NO_FATAL_FAILURE(SetRadialResolution(c.resolution));
        ASSERT_NO_FATAL_FAILURE(Load(files));
        ASSERT_NO_FATAL_FAILURE(Choose(c.command, nullptr, nullptr, false));
        range();
        const std::vector<float> after = Run();
        FreeAnalysis();
        // Back to the start-up model, then the model first and the data after.
        Command(198);
        ASSERT_EQ(bModelContinuous, 0);
        ASSERT_NO_FATAL_FAILURE(Choose(c.command, nullptr, nullptr, false));
        range();
        ASSERT_NO_FATAL_FAILURE(Load(files));
        const std::vector<float> before = Run();
        ASSERT_GT(after.size(), 20u);
        EXPECT_EQ(LargestDifference(before, after), 0.0f);
        FreeAnalysis();
    }
}

}  // namespace
