// The optimizers of the discrete-species fit on a simulated velocity run: one
// species (s 4.4 S, D 6.0e-7 cm^2/s, loading 1, 50000 rpm, meniscus 6.0 cm),
// twelve scans 900 s apart over 3 h, points every 0.01 cm, Gaussian noise
// 0.005 from a fixed seed. s, D, the loading and the meniscus are floated
// from 5.0, 5.0, 1.15 and 5.98. The simulations run on a fixed grid of 100
// points, so that the rmsd is a smooth function of the parameters, as the
// forward differences of Marquardt-Levenberg need.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "fitting/fit_driver.h"
#include "fitting/rmsd.h"
#include "fitting/trial_vector.h"
#include "numerics/random_numbers.h"
#include "platform/canvas.h"
#include "state/lamm_option_settings.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/scratch_paths.h"
#include "tests/fitting/fit_driver_fixture.h"

namespace {

constexpr float kOptimizerNoise = 0.005f;

// What one simulation of a fit was: its parameters, its rmsd and the fit
// state at the time.
struct Simulation {
    float s, d, loading, meniscus;
    float rmsd;
    float annealT;
    int fitSims;
};

enum class Optimizer { Simplex, Annealing, MarquardtLevenberg };

class FitOptimizers : public fittest::FitDriverFixture {
  protected:
    void SetUp() override {
        FitDriverFixture::SetUp();
        autoGridSize_ = bAutoDynamicGridSize;
        bAutoDynamicGridSize = 0;
        LammSolverState.nGridSize = 100;
        szMLResultFile = session.programFolder() + "/mlfitresult.txt";
        // Every finished simulation is recorded; one may ask for a stop as
        // a key press would.
        SimulationHooks.reapplyNonlinearDetection = [this](bool atStart) {
            if (atStart) {
                return;
            }
            simulations.push_back({DiscreteSpecies.pS[1], DiscreteSpecies.pMOrD[1],
                                   DiscreteSpecies.pSpeciesConc[1], Meniscus.fValue,
                                   CalculateRmsd(), FitControl.fAnnealT, FitControl.nFitSims});
            if (static_cast<int>(simulations.size()) == stopAtSimulation) {
                bAbortComputation = 1;
            }
        };
    }
    void TearDown() override {
        bAutoDynamicGridSize = autoGridSize_;
        szMLResultFile.clear();
        szTmpParamsPath.clear();
        FitDriverFixture::TearDown();
    }

    void MakeRun(float noise) {
        Run run;
        for (int i = 1; i <= 12; ++i) {
            run.times.push_back(900.0 * i);
        }
        run.noise = noise;
        MakeTruth(run);
        FitControl.fMeniscusMin = 5.95f;
        FitControl.fMeniscusMax = 6.05f;
    }
    // The start: every floated value 15 % or 0.02 cm off, the loading
    // fitted as a non-linear parameter. The start simplex is seeded.
    void Start() {
        bLinearAmplitudes = 0;
        SetSpecies(1, 1.15f, 5.0f, 5.0f, true);
        DiscreteSpecies.pSFloated[1] = 1;
        DiscreteSpecies.pMOrDFloated[1] = 1;
        Meniscus.fValue = 5.98f;
        Meniscus.bFloated = 1;
        CollectModelParams();
        SeedGaussianDeviate(11);
        simulations.clear();
    }
    static void Choose(Optimizer optimizer) {
        FitControl.bAlgSimplex = optimizer == Optimizer::Simplex;
        FitControl.bAlgAnnealing = optimizer == Optimizer::Annealing;
        FitControl.bAlgML = optimizer == Optimizer::MarquardtLevenberg;
    }
    // A short schedule: temperatures of at most the iterations each, then
    // the final fit the two flags choose.
    static void Schedule(int temperatures, int iterations, bool finalML, bool finalSimplex) {
        FitControl.nAnnealTemperatures = temperatures;
        FitControl.nAnnealItersPerT = iterations;
        FitControl.bAnnealFinalML = finalML;
        FitControl.bAnnealFinalSimplex = finalSimplex;
    }

    struct Result {
        float s, d, loading, meniscus, rmsd;
        int simulations;
    };
    Result Fitted() const {
        return {
            DiscreteSpecies.pS[1], DiscreteSpecies.pMOrD[1], DiscreteSpecies.pSpeciesConc[1],
            Meniscus.fValue,       CalculateRmsd(),          static_cast<int>(simulations.size())};
    }
    static void ExpectSameMinimum(const Result& a, const Result& b, double rmsdTolerance) {
        EXPECT_NEAR(a.rmsd, b.rmsd, rmsdTolerance * b.rmsd);
        EXPECT_NEAR(a.s, b.s, 0.02 * b.s);
        EXPECT_NEAR(a.d, b.d, 0.02 * b.d);
        EXPECT_NEAR(a.loading, b.loading, 0.02 * b.loading);
        EXPECT_NEAR(a.meniscus, b.meniscus, 0.002);
    }
    float LowestRmsd(std::size_t first, std::size_t count) const {
        float lowest = 1e30f;
        for (std::size_t i = first; i < first + count && i < simulations.size(); ++i) {
            lowest = std::min(lowest, simulations[i].rmsd);
        }
        return lowest;
    }
    // The first line of the temporary parameter file.
    static std::string TmpFileIndex() {
        std::ifstream file(szTmpParamsPath);
        std::string first;
        std::getline(file, first);
        return first;
    }

    std::vector<Simulation> simulations;
    int stopAtSimulation = 0;
    std::uint8_t autoGridSize_ = 1;
};

TEST_F(FitOptimizers, MarquardtLevenbergAndAnnealingReachTheSimplexMinimum) {
    MakeRun(kOptimizerNoise);
    Start();
    Choose(Optimizer::Simplex);
    ASSERT_TRUE(FitDiscreteModel(nullptr));
    const Result simplex = Fitted();
    EXPECT_NEAR(simplex.meniscus, 6.0, 0.002);

    Start();
    Choose(Optimizer::MarquardtLevenberg);
    ASSERT_TRUE(FitDiscreteModel(nullptr));
    const Result ml = Fitted();
    // The simplex restarts stop once two runs agree to 1 %: Marquardt-
    // Levenberg goes as deep at least, and no deeper than their spread.
    EXPECT_LE(ml.rmsd, simplex.rmsd * (1 + 1e-4));
    ExpectSameMinimum(ml, simplex, 1e-3);
    EXPECT_NEAR(ml.meniscus, 6.0, 0.002);
    EXPECT_LT(ml.simulations, simplex.simulations / 4);

    Start();
    Choose(Optimizer::Annealing);
    Schedule(3, 100, true, false);
    ASSERT_TRUE(FitDiscreteModel(nullptr));
    const Result annealed = Fitted();
    ExpectSameMinimum(annealed, ml, 1e-4);
    EXPECT_EQ(FitControl.fAnnealT, FitControl.fAnnealTmax);
    RecordProperty("simplex_simulations", simplex.simulations);
    RecordProperty("ml_simulations", ml.simulations);
    RecordProperty("annealing_ml_simulations", annealed.simulations);
}

TEST_F(FitOptimizers, WithoutNoiseMarquardtLevenbergRecoversTheTruth) {
    MakeRun(0.0f);
    Start();
    Choose(Optimizer::MarquardtLevenberg);
    ASSERT_TRUE(FitDiscreteModel(nullptr));
    const Result ml = Fitted();
    EXPECT_NEAR(ml.s, fittest::kTrueS, 1e-3 * fittest::kTrueS);
    EXPECT_NEAR(ml.d, fittest::kTrueD, 1e-3 * fittest::kTrueD);
    EXPECT_NEAR(ml.loading, 1.0, 1e-3);
    EXPECT_NEAR(ml.meniscus, 6.0, 1e-3 * 6.0);
}

// The optimizer that runs after the schedule, told by the fit-state of its
// simulations: a final fit starts its own count of simulations.
struct FinalFitCase {
    const char* name;
    bool finalML, finalSimplex;
};

TEST_F(FitOptimizers, TheScheduleHandsTheBestPointToTheChosenFinalFit) {
    MakeRun(kOptimizerNoise);
    const FinalFitCase cases[] = {
        {"final Marquardt-Levenberg", true, false},
        {"final simplex", false, true},
        {"no final fit", false, false},
    };
    for (const FinalFitCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(szMLResultFile);
        Start();
        Choose(Optimizer::Annealing);
        Schedule(3, 40, c.finalML, c.finalSimplex);
        ASSERT_TRUE(FitDiscreteModel(nullptr));
        const Result after = Fitted();
        // The schedule's simulations count up from 1 without a break; a
        // final fit counts again from 1 at fAnnealT 0.
        std::size_t scheduleEnd = 1;
        while (scheduleEnd < simulations.size() &&
               simulations[scheduleEnd].fitSims > simulations[scheduleEnd - 1].fitSims) {
            ++scheduleEnd;
        }
        const bool finalFit = c.finalML || c.finalSimplex;
        EXPECT_EQ(scheduleEnd < simulations.size(), finalFit);
        for (std::size_t i = scheduleEnd; i < simulations.size(); ++i) {
            EXPECT_EQ(simulations[i].annealT, 0.0f) << "simulation " << i + 1;
        }
        EXPECT_EQ(std::filesystem::exists(szMLResultFile), c.finalML);
        EXPECT_EQ(FitControl.fAnnealT, FitControl.fAnnealTmax);
        EXPECT_EQ(FitControl.bFitRunning, 0);
        if (!finalFit) {
            // The model is the best point ever evaluated, simulated once more
            // at the end, not the last simplex.
            EXPECT_EQ(after.rmsd, LowestRmsd(0, scheduleEnd - 1));
            EXPECT_EQ(simulations.back().rmsd, after.rmsd);
        } else {
            EXPECT_LT(after.rmsd, LowestRmsd(0, scheduleEnd));
        }
    }
}

TEST_F(FitOptimizers, ATemperatureAtWhichTheSimplexConvergesEndsTheSchedule) {
    MakeRun(kOptimizerNoise);
    Start();
    Choose(Optimizer::Annealing);
    Schedule(10, 5000, false, false);
    FitControl.fAnnealTmax = 1e-6f;
    ASSERT_TRUE(FitDiscreteModel(nullptr));
    EXPECT_EQ(FitControl.nFitRounds, 1);
    for (const Simulation& sim : simulations) {
        EXPECT_EQ(sim.annealT, 1e-6f);
    }
    EXPECT_EQ(FitControl.fAnnealT, 1e-6f);
}

// Two fits from the same seed of the start simplex give the same
// simulations bit for bit, whatever the generators drew in between: the
// thermal fluctuations restart from -3 at every fit.
TEST_F(FitOptimizers, TwoAnnealingFitsFromOneSeedAreTheSame) {
    MakeRun(kOptimizerNoise);
    Choose(Optimizer::Annealing);
    Schedule(3, 30, false, false);
    Start();
    ASSERT_TRUE(FitDiscreteModel(nullptr));
    const std::vector<Simulation> first = simulations;
    const Result firstResult = Fitted();

    int other = -77;
    for (int i = 0; i < 50; ++i) {
        ran1(&other);
        ran1(&FitControl.iAnnealSeed);
    }
    Start();
    ASSERT_TRUE(FitDiscreteModel(nullptr));
    ASSERT_EQ(simulations.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(simulations[i].s, first[i].s);
        EXPECT_EQ(simulations[i].d, first[i].d);
        EXPECT_EQ(simulations[i].loading, first[i].loading);
        EXPECT_EQ(simulations[i].meniscus, first[i].meniscus);
        EXPECT_EQ(simulations[i].rmsd, first[i].rmsd);
    }
    const Result second = Fitted();
    EXPECT_EQ(second.s, firstResult.s);
    EXPECT_EQ(second.meniscus, firstResult.meniscus);
    EXPECT_EQ(second.rmsd, firstResult.rmsd);
}

// The schedule of 3 temperatures of 30 evaluations without a final fit ends
// where it ended before the discrete and the continuous fits came to share
// it, bit for bit: a change of its arithmetic or of its random sequence
// shows here.
TEST_F(FitOptimizers, AnAnnealingFitKeepsItsNumbers) {
    MakeRun(kOptimizerNoise);
    Choose(Optimizer::Annealing);
    Schedule(3, 30, false, false);
    Start();
    ASSERT_TRUE(FitDiscreteModel(nullptr));
    const Result r = Fitted();
    EXPECT_EQ(r.s, 0x1.1c511cp+2f);
    EXPECT_EQ(r.d, 0x1.d7e4c2p+1f);
    EXPECT_EQ(r.loading, 0x1.fd775cp-1f);
    EXPECT_EQ(r.meniscus, 0x1.7fc4f8p+2f);
    EXPECT_EQ(r.rmsd, 0x1.4f8834p-6f);
    EXPECT_EQ(r.simulations, 100);
}

TEST_F(FitOptimizers, AKeyPressDuringAnnealingKeepsAndSavesTheBestPoint) {
    MakeRun(kOptimizerNoise);
    szTmpParamsPath = session.tempFolder() + "/~tmppars.RA1";
    FitControl.bSaveTmpParams = 1;
    Start();
    Choose(Optimizer::Annealing);
    Schedule(10, 500, false, false);
    stopAtSimulation = 30;
    ASSERT_TRUE(FitDiscreteModel(nullptr));
    ASSERT_EQ(simulations.size(), 31u) << "the stop and the best point simulated again";
    EXPECT_EQ(Fitted().rmsd, LowestRmsd(0, 30));
    EXPECT_EQ(TmpFileIndex(), "1.000000");
    EXPECT_EQ(FitControl.bStopFit, 0);
    EXPECT_EQ(FitControl.fAnnealT, FitControl.fAnnealTmax);
}

// Four parameters: each derivative pass is five simulations, the first at
// the parameters of the pass. A stop during the third pass (the second
// trial) leaves the start or the first trial, whichever was accepted.
TEST_F(FitOptimizers, AKeyPressStopsMarquardtLevenbergAtTheLastAcceptedParameters) {
    MakeRun(kOptimizerNoise);
    szTmpParamsPath = session.tempFolder() + "/~tmppars.RA1";
    FitControl.bSaveTmpParams = 1;
    Start();
    Choose(Optimizer::MarquardtLevenberg);
    stopAtSimulation = 12;
    EXPECT_FALSE(FitDiscreteModel(nullptr));
    ASSERT_EQ(simulations.size(), 13u);
    const float accepted = std::min(simulations[0].rmsd, simulations[5].rmsd);
    EXPECT_EQ(simulations.back().rmsd, accepted);
    EXPECT_EQ(Fitted().rmsd, accepted);
    EXPECT_EQ(TmpFileIndex(), "1.000000");
    EXPECT_FALSE(std::filesystem::exists(szMLResultFile)) << "no result of a stopped fit";
    EXPECT_EQ(FitControl.bStopFit, 0);
    EXPECT_EQ(FitControl.bFitRunning, 0);
}

// The fields of one line of the result file.
struct ResultLine {
    int index = 0;
    double value = 0, error = 0;
    std::vector<double> covariance;
};

ResultLine ParseResultLine(const std::string& line) {
    ResultLine parsed;
    char tail[2] = {};
    EXPECT_EQ(std::sscanf(line.c_str(), "%d: %le\t(%le)\t -%1c", &parsed.index, &parsed.value,
                          &parsed.error, tail),
              4)
        << line;
    std::istringstream rest(line.substr(line.find(" - ") + 3));
    double v = 0;
    while (rest >> v) {
        parsed.covariance.push_back(v);
    }
    return parsed;
}

TEST_F(FitOptimizers, TheResultFileHoldsEachParameterItsErrorAndTheCovariance) {
    MakeRun(kOptimizerNoise);
    Start();
    Choose(Optimizer::MarquardtLevenberg);
    session.window().clearDirectDrawing();
    ASSERT_TRUE(FitDiscreteModel(nullptr));
    const int n = PackFloatingParams(0, nullptr);
    std::vector<float> x(n + 1);
    PackFloatingParams(n, x.data());
    std::ifstream file(szMLResultFile);
    std::vector<ResultLine> lines;
    for (std::string line; std::getline(file, line);) {
        lines.push_back(ParseResultLine(line));
    }
    ASSERT_EQ(static_cast<int>(lines.size()), n);
    for (int i = 1; i <= n; ++i) {
        const ResultLine& line = lines[i - 1];
        SCOPED_TRACE(i);
        EXPECT_EQ(line.index, i);
        EXPECT_NEAR(line.value, x[i], 1e-6 * std::fabs(x[i]));
        ASSERT_EQ(static_cast<int>(line.covariance.size()), n);
        EXPECT_GT(line.error, 0);
        EXPECT_NEAR(line.error * line.error, line.covariance[i - 1], 1e-5 * line.error);
        for (int j = 1; j <= n; ++j) {
            EXPECT_EQ(line.covariance[j - 1], lines[j - 1].covariance[i - 1]) << "element " << j;
        }
    }

    // The progress line at (10, 10): in every derivative pass it grows by a
    // quarter per parameter; at the end the saved area is put back.
    std::vector<int> ends;
    std::vector<platform::op::DrawBitmap> restores;
    platform::Rgb pen = 0;
    for (const auto& drawing : session.window().directDrawing()) {
        for (const platform::DrawOp& op : drawing->ops()) {
            if (const auto* set = std::get_if<platform::op::SetPen>(&op)) {
                pen = set->pen.color;
            } else if (const auto* line = std::get_if<platform::op::LineTo>(&op)) {
                if (pen == platform::rgb(255, 0, 0) && line->p.y == 10) {
                    ends.push_back(line->p.x);
                }
            } else if (const auto* put = std::get_if<platform::op::DrawBitmap>(&op)) {
                restores.push_back(*put);
            }
        }
    }
    ASSERT_FALSE(ends.empty());
    ASSERT_EQ(ends.size() % 4, 0u);
    for (std::size_t i = 0; i < ends.size(); ++i) {
        EXPECT_EQ(ends[i], 10 + 25 * static_cast<int>(i % 4 + 1)) << "drawing " << i;
    }
    ASSERT_FALSE(restores.empty());
    EXPECT_EQ(restores.back().dest, (platform::Rect{9, 7, 112, 14}));
}

TEST_F(FitOptimizers, AResultFileThatCannotBeWrittenLeavesTheFitAsItIs) {
    MakeRun(kOptimizerNoise);
    Start();
    Choose(Optimizer::MarquardtLevenberg);
    szMLResultFile = session.programFolder() + "/no such folder/mlfitresult.txt";
    EXPECT_TRUE(FitDiscreteModel(nullptr));
    EXPECT_FALSE(std::filesystem::exists(szMLResultFile));
    EXPECT_NEAR(Meniscus.fValue, 6.0, 0.002);
    EXPECT_EQ(FitControl.bFitRunning, 0);
}

}  // namespace
