// The discrete-model fit drivers on data sets made by the simulation itself:
// one species (s 4.4 S, D 6.0e-7 cm^2/s, loading 1, 50000 rpm, meniscus
// 6.0 cm, bottom 7.2 cm) at given scan times, with seeded Gaussian noise when
// asked for, the plots a fit needs and the linear fits in place.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "data/common_grid.h"
#include "distributions/linear_fits.h"
#include "fitting/discrete_simulation.h"
#include "fitting/model_params_transfer.h"
#include "numerics/random_numbers.h"
#include "state/buffer_sed_params.h"
#include "state/fluorescence_options.h"
#include "state/local_solvent_params.h"
#include "state/realtime_update.h"
#include "state/serial_fit.h"
#include "tests/fitting/simulation_fixture.h"
#include "tests/support/data_from_truth.h"

namespace fittest {

inline constexpr float kTrueS = 4.4f;
inline constexpr float kTrueD = 6.0f;  // 1e-7 cm^2/s

class FitDriverFixture : public simtest::SimulationTest {
  protected:
    void SetUp() override {
        SimulationTest::SetUp();
        InitLinearFitArrays();
        SimulationHooks.fitLinearPart = [](TXLAWindow*) { FitLinearPart(); };
        FitControl.bSaveTmpParams = 0;
        szTmpParamsPath.clear();
        bFitStoppedByUser = 0;
        bRealtimeStop = 0;
        fluorescence_ = FluorescenceSignalOptions;
        detection_ = NonlinearDetectionState;
        buffer_ = BufferSedParams;
        solvent_ = LocalSolventParams;
        inhomogeneous_ = bInhomogeneousSolvent;
        SeedGaussianDeviate(11);
    }
    void TearDown() override {
        FluorescenceSignalOptions = fluorescence_;
        NonlinearDetectionState = detection_;
        BufferSedParams = buffer_;
        LocalSolventParams = solvent_;
        bInhomogeneousSolvent = inhomogeneous_;
        bFitStoppedByUser = 0;
        bRealtimeStop = 0;
        CurrentPlots.pDataPlot.reset();
        SimulationTest::TearDown();
    }

    using AddedSignal = fittruth::AddedSignal;
    // A run to be made: scans at the times (s), points every dr cm from 6.0
    // to 7.2 cm, fitted up to fitRight cm, Gaussian noise of sd noise (none
    // at 0) and, when given, an added signal.
    struct Run {
        std::vector<double> times;
        double dr = 0.01;
        float noise = 0;
        float fitRight = 7.1f;
        AddedSignal added;
    };

    // The simulated truth of the run as it stands (one species, no linear
    // part), with its noise from seed 2027 and the added signal; the
    // meniscus and bottom ranges set, and GaussianDeviate seeded again with
    // 11 for the start simplex.
    void MakeTruth(const Run& run) {
        MakeScans(run.times, 6.0, 7.2, run.dr);
        FitRightLim = run.fitRight;
        ApplyRightFitLimit();
        bLinearAmplitudes = bLinearBaseline = bFitRINoise = 0;
        FitControl.bFitTINoise = 0;
        DiscreteSpecies = DiscreteSpeciesRecord{};
        SetSpecies(1, 1.0f, kTrueD, kTrueS);
        CollectModelParams();
        RunDiscreteSed(nullptr);
        fittruth::DataFromTruth(run.noise, run.added);
        FitControl.fMeniscusMin = 5.98f;
        FitControl.fMeniscusMax = 6.02f;
        FitControl.fBottomMin = 7.15f;
        FitControl.fBottomMax = 7.25f;
        SeedGaussianDeviate(11);
    }
    // Eight noise-free scans 600 s apart, points every 0.01 cm.
    void MakeTruth() {
        Run run;
        for (int i = 1; i <= 8; ++i) {
            run.times.push_back(600.0 * i);
        }
        MakeTruth(run);
    }

    FluorescenceSignalOptionsRecord fluorescence_;
    NonlinearDetectionStateRecord detection_;
    BufferSedParamsRecord buffer_;
    LocalSolventParamsRecord solvent_;
    std::uint8_t inhomogeneous_ = 0;
};

}  // namespace fittest
