// The linear amplitude, baseline and noise fits on scans whose species
// signals and noise are known exactly: the grid coincides with the scans'
// radii and the species signals are linear in r, so that the fits'
// interpolation onto the scans adds nothing but rounding.
#include "distributions/linear_fits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "state/model_flags.h"
#include "tests/fitting/simulation_fixture.h"

namespace {

using simtest::SimulationTest;

constexpr double kDr = 0.01;
constexpr int kScans = 5;

// Species 1 and 3 (linear in r, with different time courses).
double Species1(double r, int s) {
    return (r - 6.0) * (0.5 + 0.2 * s);
}
double Species3(double r, int s) {
    return (7.2 - r) * (0.3 + 0.05 * s * s);
}
double TIPattern(double r) {
    return 0.02 * std::sin(2 * M_PI * (r - 6.0) / 0.3);
}
double RIOffset(int s) {
    return 0.005 * (s % 5) - 0.01;
}

class LinearFitsTest : public SimulationTest {
  protected:
    void SetUp() override {
        SimulationTest::SetUp();
        savedResolution_ = fRadialResolution;
        fRadialResolution = static_cast<float>(kDr);
        bConstantSignalSpecies = 0;
        InitLinearFitArrays();
    }
    void TearDown() override {
        fRadialResolution = savedResolution_;
        bConstantSignalSpecies = 0;
        SimulationTest::TearDown();
    }

    // Species 1 and 3 present, simulated at loading `loading`; the data are
    // a1 S1 + a3 S3 + extra(r, scan).
    void Build(double a1, double a3, const std::function<double(double, int)>& extra,
               int scans = kScans, float loading = 1.0f) {
        SetSpecies(1, loading, 60, 4);
        SetSpecies(3, 0, 30, 2);
        std::vector<double> times;
        for (int i = 1; i <= scans; ++i) {
            times.push_back(300.0 * i);
        }
        MakeScans(times, 6.0, 7.2, kDr);
        for (int s = 1; s <= nScans; ++s) {
            for (int j = 1; j <= pnPoints[s]; ++j) {
                const double r = ppRadius[s][j];
                ppData[s][j] =
                    static_cast<float>(a1 * Species1(r, s) + a3 * Species3(r, s) + extra(r, s));
            }
        }
        BuildCommonRadialGrid();
        for (int k : {1, 3}) {
            fSpeciesLoading[k] = loading;
            for (int s = 1; s <= nScans; ++s) {
                for (int p = 1; p <= nGridPoints; ++p) {
                    const double r = pGridRadius[p];
                    ppSpeciesGridSignal[k][s][p] =
                        static_cast<float>(loading * (k == 1 ? Species1(r, s) : Species3(r, s)));
                }
            }
        }
        gridCopy_.assign(nScans + 1, {});
        for (int s = 1; s <= nScans; ++s) {
            gridCopy_[s].assign(ppGridData[s] + 1, ppGridData[s] + nGridPoints + 1);
        }
    }

    // Over every scan's fitting window.
    static double MaxFitError() {
        double worst = 0;
        for (int s = 1; s <= nScans; ++s) {
            for (int j = piFitFirst[s]; j <= piFitLast[s]; ++j) {
                worst = std::max(worst, std::fabs(double(ppData[s][j]) - ppFit[s][j]));
            }
        }
        return worst;
    }

    // The gridded data are as they were, exactly.
    void ExpectGridDataUnchanged() const {
        for (int s = 1; s <= nScans; ++s) {
            for (int p = 1; p <= nGridPoints; ++p) {
                ASSERT_EQ(ppGridData[s][p], gridCopy_[s][p - 1]) << "scan " << s << " point " << p;
            }
        }
    }

    // The species' grid signals carry their fitted amplitudes.
    static void ExpectSignalsScaled(double a1, double a3) {
        for (int s = 1; s <= nScans; ++s) {
            for (int p = 1; p <= nGridPoints; p += 17) {
                const double r = pGridRadius[p];
                EXPECT_NEAR(ppSpeciesGridSignal[1][s][p], a1 * Species1(r, s), 1e-4);
                EXPECT_NEAR(ppSpeciesGridSignal[3][s][p], a3 * Species3(r, s), 1e-4);
            }
        }
    }

    float savedResolution_ = 0;
    std::vector<std::vector<float>> gridCopy_;
};

struct AmplitudeCase {
    const char* name;
    void (*fit)();
    std::uint8_t ti, ri, linearBaseline;
    double constant;          // added to every point
    bool withTI, withRI;      // the TI pattern and the RI offsets are added too
    float presetBaseline;     // the baseline value before the fit
    double expectedBaseline;  // the baseline the fit reports
};

const AmplitudeCase kAmplitudeCases[] = {
    {"amplitudes, fixed baseline 0.1", FitAmplitudes, 0, 0, 0, 0.1, false, false, 0.1f, 0.1},
    {"amplitudes and baseline", FitAmplitudesBaseline, 0, 0, 1, 0.1, false, false, 0.7f, 0.1},
    {"amplitudes and TI noise", FitAmplitudesTI, 1, 0, 1, 0.1, true, false, 0.7f, 0},
    {"amplitudes, TI and RI noise", FitAmplitudesTIRI, 1, 1, 1, 0.1, true, true, 0.7f, 0},
    {"amplitudes and RI noise", FitAmplitudesBaselineRI, 0, 1, 1, 0.1, false, true, 0.7f, 0},
};

TEST_F(LinearFitsTest, EveryAmplitudeFitRecoversTheLoadingsAndReproducesTheData) {
    for (const AmplitudeCase& c : kAmplitudeCases) {
        SCOPED_TRACE(c.name);
        bLinearAmplitudes = 1;
        FitControl.bFitTINoise = c.ti;
        bFitRINoise = c.ri;
        bLinearBaseline = c.linearBaseline;
        Baseline.fValue = ModelParams.pValue[15] = c.presetBaseline;
        Build(2.0, 0.5, [&c](double r, int s) {
            return c.constant + (c.withTI ? TIPattern(r) : 0) + (c.withRI ? RIOffset(s) : 0);
        });
        c.fit();

        ASSERT_EQ(nLinearFitSpecies, 2);
        EXPECT_EQ(piLinearFitSpecies[1], 1);
        EXPECT_EQ(piLinearFitSpecies[2], 3);
        EXPECT_NEAR(fSpeciesLoading[1], 2.0, 1e-4);
        EXPECT_NEAR(fSpeciesLoading[3], 0.5, 1e-4);
        // The first present species carries the total, the next its fraction.
        EXPECT_NEAR(ModelParams.pValue[9], 2.5, 1e-4);
        EXPECT_NEAR(ModelParams.pValue[11], 0.2, 1e-5);
        EXPECT_NEAR(DiscreteSpecies.pSpeciesConc[1], 2.5, 1e-4);
        EXPECT_NEAR(Baseline.fValue, c.expectedBaseline, 1e-5);
        EXPECT_EQ(ModelParams.pValue[15], Baseline.fValue);
        EXPECT_LT(MaxFitError(), 1e-4);
        ExpectGridDataUnchanged();
        ExpectSignalsScaled(2.0, 0.5);
        FreeDataSet();
    }
}

TEST_F(LinearFitsTest, TheNoiseFitsSeparateTheirPatternsUpToTheSharedConstant) {
    bLinearAmplitudes = 1;
    FitControl.bFitTINoise = 1;
    bFitRINoise = 1;
    bLinearBaseline = 1;
    Build(2.0, 0.5, [](double r, int s) { return TIPattern(r) + RIOffset(s); });
    FitLinearPart();
    // TI(r) + RI(s) equals the added pattern; the constant may sit in either.
    for (int s = 1; s <= nScans; ++s) {
        for (int p = iGridFitFirst; p <= iGridFitLast; p += 11) {
            EXPECT_NEAR(pTINoise[p] + pRINoise[s], TIPattern(pGridRadius[p]) + RIOffset(s), 1e-5);
        }
    }
    // The TI noise of the centred data has zero mean over the fit range.
    double sum = 0;
    for (int p = iGridFitFirst; p <= iGridFitLast; ++p) {
        sum += pTINoise[p];
    }
    EXPECT_NEAR(sum / (iGridFitLast - iGridFitFirst + 1), 0, 1e-6);
}

TEST_F(LinearFitsTest, FitTINoiseOnOneScanMakesTheFitTheData) {
    FitControl.bFitTINoise = 1;
    Build(
        1.0, 0.0, [](double r, int) { return 0.3 * std::cos(7 * r); }, 1);
    FitLinearPart();
    EXPECT_LT(MaxFitError(), 1e-5);
    EXPECT_EQ(Baseline.fValue, 0.0f);
}

TEST_F(LinearFitsTest, FitBaselineOnDataEqualToTheFitGivesZero) {
    bLinearBaseline = 1;
    Build(1.0, 0.0, [](double, int) { return 0.0; });
    for (int s = 1; s <= nScans; ++s) {
        for (int j = 1; j <= pnPoints[s]; ++j) {
            ppFit[s][j] = ppData[s][j];
        }
    }
    Baseline.fValue = 0.3f;
    FitLinearPart();
    EXPECT_FLOAT_EQ(Baseline.fValue, 0.0f);
    EXPECT_LT(MaxFitError(), 1e-7);
}

struct ConstantSignalCase {
    const char* name;
    std::uint8_t ti, ri;
    float expected;
};

TEST_F(LinearFitsTest, ASpeciesWithAConstantSignalGetsTheFixedAmplitudeOfEachNoiseFit) {
    const ConstantSignalCase cases[] = {
        {"TI", 1, 0, 0.0f}, {"baseline and RI", 0, 1, 0.0f}, {"TI and RI", 1, 1, 1.0f}};
    for (const ConstantSignalCase& c : cases) {
        SCOPED_TRACE(c.name);
        bLinearAmplitudes = 1;
        bLinearBaseline = 1;
        FitControl.bFitTINoise = c.ti;
        bFitRINoise = c.ri;
        bConstantSignalSpecies = 1;
        Build(2.0, 0.5, [](double, int) { return 0.1; });
        FitLinearPart();
        EXPECT_EQ(fSpeciesLoading[1], c.expected);
        EXPECT_EQ(fSpeciesLoading[3], c.expected);
        ExpectGridDataUnchanged();
        FreeDataSet();
    }
}

TEST_F(LinearFitsTest, TwoSpeciesWithTheSameSignalShareTheLoadingWithoutGoingNegative) {
    bLinearAmplitudes = 1;
    bLinearBaseline = 1;
    Build(1.5, 0.0, [](double, int) { return 0.0; });
    // Species 3 becomes a copy of species 1.
    for (int s = 1; s <= nScans; ++s) {
        for (int p = 1; p <= nGridPoints; ++p) {
            ppSpeciesGridSignal[3][s][p] = ppSpeciesGridSignal[1][s][p];
        }
    }
    FitAmplitudesBaseline();
    EXPECT_GE(fSpeciesLoading[1], 0.0f);
    EXPECT_GE(fSpeciesLoading[3], 0.0f);
    EXPECT_NEAR(fSpeciesLoading[1] + fSpeciesLoading[3], 1.5, 1e-4);
    EXPECT_LT(MaxFitError(), 1e-4);
}

TEST_F(LinearFitsTest, CalculateTINoiseTakesTheFitRangeSumsOfThePointMeans) {
    Build(1.0, 0.0, [](double r, int s) { return r * s; });
    CalculateTINoise();
    double sum = 0;
    for (int p = iGridFitFirst; p <= iGridFitLast; ++p) {
        double mean = 0;
        for (int s = 1; s <= nScans; ++s) {
            mean += ppGridData[s][p];
        }
        mean /= nScans;
        EXPECT_NEAR(pGridMean[p], mean, 1e-5);
        sum += mean;
    }
    EXPECT_NEAR(fGridMeanSum, sum * nScans, 1e-2);
    EXPECT_EQ(fGridMeanCount, float(nScans * (iGridFitLast - iGridFitFirst + 1)));
}

// The grid means as the Run's linear fits sum them and as placing the limits,
// rebuilding the grid and the noise tools' refresh sum them: one way, so that
// the same limits on the same data give the same means, bit for bit, in
// whatever order the load, the limits and the Runs come. The data span four
// orders of magnitude with a fine pattern, so that summing in another order
// or precision shows in the last bits.
TEST_F(LinearFitsTest, EveryPathSumsTheGridMeansAlike) {
    bLinearAmplitudes = 1;
    FitControl.bFitTINoise = 1;
    bFitRINoise = 1;
    Build(1.0, 0.5, [](double r, int s) {
        return 1e3 * (r > 7.0) + 1e-1 * std::sin(977.0 * r * s) + 1e-4 * s;
    });
    struct Means {
        float sum = 0, count = 0;
        std::vector<float> points, scans;
        bool operator==(const Means&) const = default;
    };
    const auto now = [] {
        return Means{fGridMeanSum, fGridMeanCount,
                     std::vector<float>(pGridMean + 1, pGridMean + nGridPoints + 1),
                     std::vector<float>(pScanMean + 1, pScanMean + nScans + 1)};
    };
    const Means placed = now();
    ASSERT_GT(placed.sum, 1e3f * nScans) << "the fit range holds the step of 1000";

    // The Run's fit, which sums the means itself (the scan means over the fit
    // range included).
    FitAmplitudesTIRI();
    EXPECT_TRUE(now() == placed) << "the Run summed the means in another way";

    const auto expectSame = [&](const char* path, const std::function<void()>& act) {
        act();
        EXPECT_TRUE(now() == placed) << path;
    };
    expectSame("the limits placed again", [] { PlaceFitLimits(); });
    expectSame("the grid means refreshed with the noise kept",
               [] { ASSERT_TRUE(RefreshGridKeepingNoise()); });
    expectSame("the time-invariant noise's means", [] { CalculateTINoise(); });
    expectSame("the grid built again", [] { BuildCommonRadialGrid(); });
}

}  // namespace
