// The discrete-species simulation driver: species signals summed into the
// fits with the baseline, grid signals for the linear part, the refusals and
// the conversions, and a run stopped by a key press.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "data/scan_file.h"
#include "fitting/discrete_simulation.h"
#include "fitting/model_params_transfer.h"
#include "simulation_fixture.h"
#include "state/lamm_option_settings.h"
#include "state/run_state.h"

namespace {

using simtest::SimulationTest;

// Drives the discrete-species simulation on three scans, at 1200, 2400 and 3600 s, and checks what
// it leaves in global state: the fits, the grid signals, the species loadings and the flag that
// marks the fit curves valid. A test that expects a solve sets its species, calls
// CollectModelParams and then RunDiscreteSed. Counters and the session transcript from the base
// fixture show redraws, detection calls and message boxes. The last tests call the conversions
// between loadings, fractions, kernels and diffusion directly, without a run.
class DiscreteSimulation : public SimulationTest {
  protected:
    void SetUp() override {
        SimulationTest::SetUp();
        MakeScans({1200, 2400, 3600});
    }

    // The fits of a run of the species set up by `species`.
    template <class F>
    std::vector<std::vector<float>> RunWith(F species, float baseline = 0) {
        // Starts from an empty record, so species of an earlier call add nothing to this run.
        DiscreteSpecies = DiscreteSpeciesRecord{};
        species();
        Baseline.fValue = baseline;
        CollectModelParams();
        RunDiscreteSed(nullptr);
        return Fits();
    }
};

TEST_F(DiscreteSimulation, TwoSpeciesAreTheSumOfTheirSeparateSolvesPlusTheBaseline) {
    const auto first = RunWith([] { SetSpecies(1, 0.45f, 6.0f, 4.4f); });
    const auto second = RunWith([] { SetSpecies(2, 0.15f, 1.0f, 20.0f); });
    const auto both = RunWith(
        [] {
            // Concentrations are a total and a fraction here: 0.6 * 0.25 = 0.15 goes to species 2
            // and the remaining 0.45 to species 1, the same loadings as in the two separate runs.
            SetSpecies(1, 0.6f, 6.0f, 4.4f);
            SetSpecies(2, 0.25f, 1.0f, 20.0f);
        },
        0.01f);
    EXPECT_EQ(CurrentPlots.bFitCurvesValid, 1);
    EXPECT_EQ(redraws, 0);
    double largest = 0;
    for (int i = 1; i <= nScans; ++i) {
        for (std::size_t j = 0; j < both[i].size(); ++j) {
            // The baseline is added once to the sum, not once per species.
            const double expected = double(first[i][j]) + second[i][j] + 0.01;
            ASSERT_NEAR(both[i][j], expected, 1e-6 * std::max(1.0, std::fabs(expected)))
                << "scan " << i << " point " << j;
            largest = std::max(largest, expected);
        }
    }
    // The plateau of both species together: the fits are not empty.
    EXPECT_GT(largest, 0.5);
    EXPECT_FLOAT_EQ(fSpeciesLoading[1], 0.45f);
    EXPECT_FLOAT_EQ(fSpeciesLoading[2], 0.15f);
    // A species that was not set up gets loading 0.
    EXPECT_EQ(fSpeciesLoading[3], 0);
}

TEST_F(DiscreteSimulation, AnInteractiveRunAsksForRedraws) {
    SetSpecies(1, 0.5f, 6.0f, 4.4f);
    CollectModelParams();
    bInteractiveRun = 1;
    RunDiscreteSed(nullptr);
    EXPECT_EQ(redraws, 2);  // the cleared fits, then the result
    EXPECT_EQ(CurrentPlots.bFitCurvesValid, 1);
}

TEST_F(DiscreteSimulation, LinearAmplitudesGoToTheGridSignalsNeverToTheFits) {
    // Freed first, so the non-null checks below show that the run itself allocates the grid
    // arrays.
    FreeComponentGridArrays();
    SetSpecies(1, 0.6f, 6.0f, 4.4f);
    SetSpecies(2, 0.0f, 1.0f, 20.0f);
    bLinearAmplitudes = 1;
    CollectModelParams();
    int linearParts = 0;
    // The first pass has no linear-part hook and must leave the curves invalid; the second
    // installs one and must mark them valid. The hook is therefore counted once over both passes.
    for (const bool withLinearPart : {false, true}) {
        if (withLinearPart) {
            SimulationHooks.fitLinearPart = [&](TXLAWindow*) { ++linearParts; };
        }
        // Cleared before each run, so the check at the end of the pass sees what this run set.
        CurrentPlots.bFitCurvesValid = 0;
        RunDiscreteSed(nullptr);
        for (int s : {1, 2}) {
            ASSERT_NE(ppSpeciesGridSignal[s], nullptr) << s;
            float largest = 0;
            for (int k = 1; k <= nGridPoints; ++k) {
                largest = std::max(largest, ppSpeciesGridSignal[s][nScans][k]);
            }
            EXPECT_GT(largest, 0.1f) << s;
        }
        // Species 2's fraction 0 still has a shape for the linear fit.
        EXPECT_EQ(fSpeciesLoading[2], 1.0f);
        for (int i = 1; i <= nScans; ++i) {
            for (int j = 1; j <= pnPoints[i]; ++j) {
                // The hook here just counts calls, so nothing fills the fits and they stay at the
                // zeros the run left.
                ASSERT_EQ(ppFit[i][j], 0) << i << " " << j;
            }
        }
        EXPECT_EQ(CurrentPlots.bFitCurvesValid, withLinearPart);
    }
    EXPECT_EQ(linearParts, 1);
}

TEST_F(DiscreteSimulation, NoScansDoNothing) {
    FreeDataSet();
    SetSpecies(1, 0.5f, 6.0f, 4.4f);
    RunDiscreteSed(nullptr);
    EXPECT_EQ(detectionCalls, 0);
    EXPECT_EQ(CurrentPlots.bFitCurvesValid, 0);
    EXPECT_TRUE(session.transcript().empty());
}

TEST_F(DiscreteSimulation, ZeroMeniscusOrBottomIsRefused) {
    SetSpecies(1, 0.5f, 6.0f, 4.4f);
    // Covers either value being zero under either model, four combinations in all.
    for (const bool zeroMeniscus : {true, false}) {
        for (const bool discrete : {true, false}) {
            // Emptied for each combination, so exactly one box can be expected.
            session.clearTranscript();
            Meniscus.fValue = zeroMeniscus ? 0.0f : 6.0f;
            Bottom.fValue = zeroMeniscus ? 7.2f : 0.0f;
            bModelDiscreteSpecies = discrete;
            bModelMonomerDimer = !discrete;
            // A marker value: if it is still there afterwards, the refusal came before the fits
            // were cleared.
            ppFit[2][10] = 7;
            RunDiscreteSed(nullptr);
            const auto boxes = session.events(platform::headless::Event::Kind::Box);
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, "set Meniscus and Bottom first");
            EXPECT_EQ(boxes[0].caption, "MENISCUS AND BOTTOM");
            EXPECT_EQ(ppFit[2][10], 7);
            EXPECT_EQ(CurrentPlots.bFitCurvesValid, 0);
        }
    }
}

TEST_F(DiscreteSimulation, IntensityDataAreConvertedOnce) {
    SetSpecies(1, 0.5f, 6.0f, 4.4f);
    CollectModelParams();
    RunDiscreteSed(nullptr);
    const auto absorbance = Fits();
    bIntensityData = 1;
    for (int i = 1; i <= nScans; ++i) {
        for (int j = 1; j <= pnPoints[i]; ++j) {
            // The reference intensity rises with the point number, so a conversion that used the
            // wrong point would show.
            ppThirdColumn[i][j] = 2.0f + 0.001f * static_cast<float>(j);
        }
    }
    RunDiscreteSed(nullptr);
    for (int i = 1; i <= nScans; ++i) {
        for (int j = 1; j <= pnPoints[i]; j += 7) {
            // Intensity is reference * 10^-absorbance: a reference of 2.1 with absorbance 0.5
            // gives about 0.664. A second conversion would use that result as an absorbance and
            // miss the expected value. Fits() rows start at 0 while ppFit starts at 1, hence j -
            // 1.
            const double expected = ppThirdColumn[i][j] * std::pow(10.0, -absorbance[i][j - 1]);
            ASSERT_NEAR(ppFit[i][j], expected, 1e-5 * expected) << i << " " << j;
        }
    }
}

TEST_F(DiscreteSimulation, AKeyPressEndsTheRunBeforeTheNextSpecies) {
    SetSpecies(1, 0.6f, 6.0f, 4.4f);
    SetSpecies(2, 0.25f, 1.0f, 20.0f);
    CollectModelParams();
    // CollectModelParams has already run, so the baseline is written by hand to both places that
    // hold it. It is non-zero so that a baseline added to the unfinished fits would be seen.
    Baseline.fValue = 0.02f;
    ModelParams.pValue[15] = 0.02f;
    platform::Message down;
    down.kind = platform::Msg::KeyDown;
    down.code = platform::KeyEscape;
    platform::Message up = down;
    up.kind = platform::Msg::KeyUp;
    // Both key messages are posted to arrive after the first poll, so the press comes while the
    // run is under way.
    session.postAfterPolls(1, down);
    session.postAfterPolls(1, up);
    // A marker no real loading can equal; it survives only if species 2 is never started.
    fSpeciesLoading[2] = -1;
    RunDiscreteSed(nullptr);
    EXPECT_EQ(bAbortComputation, 1);
    // Species 2 was never started and the last scan never reached: the
    // unfinished fits get no baseline and are no result of the Run, whose
    // stop flag stays set; the epilogue still ran.
    EXPECT_EQ(fSpeciesLoading[2], -1);
    for (int j = 1; j <= pnPoints[nScans]; ++j) {
        ASSERT_FLOAT_EQ(ppFit[nScans][j], 0.0f) << j;
    }
    EXPECT_EQ(detectionCalls, 4);
    EXPECT_EQ(CurrentPlots.bFitCurvesValid, 0);
    // The run leaves this global flag set, so it is cleared here for whatever runs next.
    bAbortComputation = 0;
}

// With linear amplitudes the species are simulated at unit loading, whatever
// the loading the parameters hold, also where the absorbance is averaged
// over the radial resolution (the passes that correct for it start from
// unit loadings too).
TEST_F(DiscreteSimulation, LoadingsFromTotalAndFractions) {
    // The lowest species in use holds the total and the other a fraction of it. With 0.6 and 1.5
    // the second gets 0.6 * 1.5 = 0.9, and the first would get -0.3, which is cut off at 0.
    const struct {
        const char* name;
        float c1, c2;
        bool linear;
        bool averaged;  // absorbance averaged over the radial resolution
        float load1, load2;
    } cases[] = {
        {"total and fraction", 0.6f, 0.25f, false, false, 0.45f, 0.15f},
        {"fractions above 1", 0.6f, 1.5f, false, false, 0.0f, 0.9f},
        {"fractions above 1, averaged", 0.6f, 1.5f, false, true, 0.0f, 0.9f},
        {"linear amplitudes", 0.6f, 0.25f, true, false, 1.0f, 1.0f},
        {"zero loading with linear amplitudes", 0.6f, 1.0f, true, false, 1.0f, 1.0f},
        {"linear amplitudes, averaged", 0.6f, 0.25f, true, true, 1.0f, 1.0f},
        {"zero loading with linear amplitudes, averaged", 0.6f, 1.0f, true, true, 1.0f, 1.0f},
    };
    for (const auto& c : cases) {
        DiscreteSpecies = DiscreteSpeciesRecord{};
        // Species 2 and 4 are used, with gaps at 1 and 3, so the total has to be found at the
        // first species in use rather than at index 1.
        SetSpecies(2, c.c1, 1, 1);
        SetSpecies(4, c.c2, 1, 1);
        bLinearAmplitudes = c.linear;
        bAbsorbanceData = bSimulateRadialResolution = c.averaged;
        float loadings[5];
        float fractions[5];
        SpeciesLoadings(loadings, fractions);
        EXPECT_FLOAT_EQ(loadings[2], c.load1) << c.name;
        EXPECT_FLOAT_EQ(loadings[4], c.load2) << c.name;
        EXPECT_EQ(loadings[1] + loadings[3], 0) << c.name;
    }
}

TEST_F(DiscreteSimulation, AmplitudesBackToTotalAndFractions) {
    SetSpecies(1, 0.45f, 1, 1);
    SetSpecies(3, 0.15f, 1, 1);
    AmplitudesToFractions();
    EXPECT_FLOAT_EQ(DiscreteSpecies.pSpeciesConc[1], 0.6f);
    EXPECT_FLOAT_EQ(DiscreteSpecies.pSpeciesConc[3], 0.25f);
    EXPECT_FLOAT_EQ(ModelParams.pValue[9], 0.6f);
    EXPECT_FLOAT_EQ(ModelParams.pValue[11], 0.25f);
    // With a total of zero the fraction must come out as 0, not as the result of 0 / 0.
    DiscreteSpecies.pSpeciesConc[1] = 0;
    DiscreteSpecies.pSpeciesConc[3] = 0;
    AmplitudesToFractions();
    EXPECT_EQ(DiscreteSpecies.pSpeciesConc[3], 0);
    EXPECT_EQ(ModelParams.pValue[11], 0);
}

TEST_F(DiscreteSimulation, KernelsAreDividedByTheirLoading) {
    SetSpecies(1, 1, 1, 1);
    SetSpecies(2, 1, 1, 1);
    AllocComponentGridArrays();
    ppSpeciesGridSignal[1][2][5] = 0.9f;
    ppSpeciesGridSignal[2][2][5] = 0.9f;
    fSpeciesLoading[1] = 0.45f;
    fSpeciesLoading[2] = 0;
    const int species[] = {1, 2};
    NormalizeSpeciesKernels(2, species);
    // 0.9 / 0.45 = 2, the signal per unit loading. Species 2 has loading 0, and its kernel is set
    // to 0 instead of being divided.
    EXPECT_FLOAT_EQ(ppSpeciesGridSignal[1][2][5], 2.0f);
    EXPECT_EQ(ppSpeciesGridSignal[2][2][5], 0);
}

TEST_F(DiscreteSimulation, DiffusionFromMolarMass) {
    FitControl.bParamsAsM = 1;
    SolutionParams.fVRho = 0.73f;
    SetSpecies(1, 1, 50000, 4.0f);
    SetSpecies(2, 1, 0, 4.0f);
    SetSpecies(3, 1, 50000, -4.0f);
    // The Svedberg relation D = sRT / (M(1 - vRho)), with s in units of 1e-13 s; here the
    // denominator is 0.27 * 50000 = 13500.
    const double expected = 4e-13 * fRT / ((1 - 0.73f) * 50000);
    EXPECT_NEAR(SpeciesDiffusion(1), expected, 1e-6 * expected);
    // A negative s gives the same diffusion as its magnitude, so D stays positive for floating
    // species.
    EXPECT_NEAR(SpeciesDiffusion(3), expected, 1e-6 * expected);
    EXPECT_GT(SpeciesDiffusion(2), 1);  // M <= 0 counts as 1e-10 g/mol
    FitControl.bParamsAsM = 0;
    // With the molar mass option off the field holds D itself in units of 1e-7, and its sign is
    // dropped: -6 becomes 6e-7.
    DiscreteSpecies.pMOrD[1] = -6;
    EXPECT_DOUBLE_EQ(SpeciesDiffusion(1), 6e-7);
}

}  // namespace
