// Accuracy of the discrete-species fit on a sedimentation velocity set made by
// the simulation with seeded noise of known size: one species, s 4.4 S, D
// 6.0e-7 cm^2/s, loading 1.0, 50000 rpm, meniscus 6.0 and bottom 7.2 cm, 30
// scans 300 s apart, points every 0.003 cm, fitting limits 6.05 to 7.15 cm,
// noise 0.005. The fits start from s 4.0 and D 5.0.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fitting/fit_driver.h"
#include "fitting/rmsd.h"
#include "fitting/species_loop.h"
#include "tests/fitting/fit_driver_fixture.h"

namespace {

using fittest::kTrueD;
using fittest::kTrueS;
constexpr double kNoise = 0.005;
constexpr int kScans = 30;

double TimeInvariantPattern(double r) {
    return 0.02 * std::sin(2 * M_PI * (r - 6) / 0.3) + 0.01 * (r - 6);
}
double RIOffset(int k) {
    return 0.005 * (k % 5) - 0.01;
}

class DiscreteFitAccuracyTest : public fittest::FitDriverFixture {
  protected:
    // The data: the simulated truth, the systematic patterns when asked for,
    // and seeded Gaussian noise.
    void MakeData(bool systematic) {
        Run run;
        for (int i = 1; i <= kScans; ++i) {
            run.times.push_back(300.0 * i);
        }
        run.dr = 0.003;
        run.noise = static_cast<float>(kNoise);
        run.fitRight = 7.15f;
        if (systematic) {
            run.added = [](int k, double r) { return TimeInvariantPattern(r) + RIOffset(k); };
        }
        MakeTruth(run);
        FitControl.fBottomMin = 7.16f;
        SeedGaussianDeviate(5);
    }

    // s and D floated from their start values, the loading linear or not.
    static void FloatSpecies(bool linearLoading) {
        DiscreteSpecies.pS[1] = 4.0f;
        DiscreteSpecies.pMOrD[1] = 5.0f;
        DiscreteSpecies.pSpeciesConc[1] = linearLoading ? 1.0f : 0.8f;
        DiscreteSpecies.pSFloated[1] = 1;
        DiscreteSpecies.pMOrDFloated[1] = 1;
        DiscreteSpecies.pConcFloated[1] = 1;
        CheckFloatingParams();
        if (!linearLoading) {
            bLinearAmplitudes = 0;
            DiscreteSpecies.pConcFloated[1] = 1;
        }
        CollectModelParams();
    }

    static void ExpectTruthFound(double rmsd = kNoise) {
        EXPECT_NEAR(DiscreteSpecies.pS[1], kTrueS, 0.005 * kTrueS);
        EXPECT_NEAR(DiscreteSpecies.pMOrD[1], kTrueD, 0.03 * kTrueD);
        EXPECT_NEAR(fSpeciesLoading[1], 1.0, 0.01);
        EXPECT_NEAR(CalculateRmsd(), rmsd, 0.03 * rmsd);
    }
};

struct FitCase {
    const char* name;
    bool linearLoading;
    bool floatMeniscus;
    bool systematic;  // the patterns are added and both noises fitted
};

TEST_F(DiscreteFitAccuracyTest, TheFitFindsSDAndLoadingWithinTheirTolerances) {
    const FitCase cases[] = {
        {"loading linear", true, false, false},
        {"loading non-linear", false, false, false},
        {"meniscus floated from 6.01", true, true, false},
        {"both noises on systematic patterns", true, false, true},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        MakeData(c.systematic);
        FitControl.bFitTINoise = c.systematic;
        bFitRINoise = c.systematic;
        Meniscus.fValue = c.floatMeniscus ? 6.01f : 6.0f;
        Meniscus.bFloated = c.floatMeniscus;
        FloatSpecies(c.linearLoading);
        ASSERT_TRUE(FitDiscreteModel(nullptr));
        // The rmsd of data with noise of sd 0.005; the noise fits take some
        // of it away (one value per grid point and per scan).
        ExpectTruthFound();
        if (c.floatMeniscus) {
            EXPECT_NEAR(Meniscus.fValue, 6.0, 0.002);
        }
        FreeDataSet();
        CurrentPlots.pDataPlot.reset();
    }
}

TEST_F(DiscreteFitAccuracyTest, OneRunAtTheTruthSeparatesTheSystematicNoise) {
    MakeData(true);
    DiscreteSpecies.pConcFloated[1] = 1;
    FitControl.bFitTINoise = 1;
    bFitRINoise = 1;
    CheckFloatingParams();
    CollectModelParams();
    ASSERT_EQ(bLinearAmplitudes, 1);
    RunDiscreteSed(nullptr);
    EXPECT_NEAR(fSpeciesLoading[1], 1.0, 0.01);
    // TI(r) + RI(k) against the added pattern, their shared constant aside.
    std::vector<double> differences;
    for (int k = 1; k <= nScans; ++k) {
        for (int p = iGridFitFirst; p <= iGridFitLast; ++p) {
            differences.push_back(pTINoise[p] + pRINoise[k] - TimeInvariantPattern(pGridRadius[p]) -
                                  RIOffset(k));
        }
    }
    double mean = 0;
    for (double d : differences) {
        mean += d;
    }
    mean /= static_cast<double>(differences.size());
    double sumSq = 0;
    for (double d : differences) {
        sumSq += (d - mean) * (d - mean);
    }
    EXPECT_LT(std::sqrt(sumSq / static_cast<double>(differences.size())),
              2 * kNoise / std::sqrt(double(kScans)));
}

// The offsets are found alone and after a run of the species loop that
// solved a species of constant signal, whose fixed loading belongs to that
// run only.
TEST_F(DiscreteFitAccuracyTest, RadialInvariantNoiseAloneRecoversTheScanOffsets) {
    const struct {
        const char* name;
        bool constantSpeciesBefore;
    } cases[] = {{"alone", false}, {"after a run with a species of constant signal", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.constantSpeciesBefore) {
            MakeScans({600, 1200, 1800}, 6.0, 7.2, 0.01);
            DiscreteSpecies = DiscreteSpeciesRecord{};
            SetSpecies(1, 0.5f, 0, 0);
            CollectModelParams();
            ASSERT_TRUE(SimulateSpeciesGlobally(nullptr));
            ASSERT_GT(ppFit[1][1], 0.0f);
            ASSERT_EQ(ppFit[nScans][pnPoints[nScans]], ppFit[1][1])
                << "the species of constant signal was solved";
            FreeDataSet();
        }
        MakeData(false);
        for (int k = 1; k <= nScans; ++k) {
            for (int j = 1; j <= pnPoints[k]; ++j) {
                ppData[k][j] += static_cast<float>(RIOffset(k));
            }
        }
        BuildCommonRadialGrid();
        DiscreteSpecies.pConcFloated[1] = 1;
        bFitRINoise = 1;
        CheckFloatingParams();
        CollectModelParams();
        RunDiscreteSed(nullptr);
        double meanFound = 0, meanAdded = 0;
        for (int k = 1; k <= nScans; ++k) {
            meanFound += pRINoise[k];
            meanAdded += RIOffset(k);
        }
        for (int k = 1; k <= nScans; ++k) {
            EXPECT_NEAR(pRINoise[k] - meanFound / kScans, RIOffset(k) - meanAdded / kScans,
                        3 * kNoise / std::sqrt(300.0))
                << "scan " << k;
        }
        EXPECT_NEAR(fSpeciesLoading[1], 1.0, 0.01);
        FreeDataSet();
    }
}

}  // namespace
