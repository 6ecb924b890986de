// A loaded-data stand-in for the distribution grid, its species and kernels:
// a few scans with times, speeds and temperatures on a common grid, a
// scratch sdist file, and every continuous-model global the grid code reads
// kept and given back.
#pragma once

#include <string>
#include <vector>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "distribution_fixture.h"
#include "distributions/distribution_display.h"
#include "distributions/distribution_grid.h"
#include "distributions/grid_arrays.h"
#include "support/model_globals_guard.h"

namespace distribution_test {

// Builds a small data set in memory, so that grid and species code can run without loading a file:
// five scans at one speed over 40 radii, with each model flag in its list lowered. A test then
// raises the flags of its model, sets the limits with Range and calls the code it checks. Scan
// headers, scan order and radii are 1-based, with entry 0 unused. The keepers at the end of the
// class are built before the constructor body changes a global, and destroyed after the destructor
// body, so the values they give back are the last ones written.
class GridTest : public DistributionTest {
  protected:
    GridTest() {
        szSdistPath = session.tempFolder() + "/sdist.dat";
        for (std::uint8_t* flag : Flags()) {
            *flag = 0;
        }
        bLogGrid = bGridFromFile = 0;
        bGridLimitWarningAccepted = 0;
        SolutionParams = SolutionParamsRecord{};
        // Meniscus and bottom are the two ends of the radius grid that Scans lays out, 6.0 and 7.2
        // cm, and the fit limits lie 0.1 cm inside them.
        Meniscus.fValue = 6.0f;
        Bottom.fValue = 7.2f;
        FitLeftLim = 6.1f;
        FitRightLim = 7.1f;
        Scans({600, 1200, 1800, 2400, 3000}, 50000);
    }
    ~GridTest() override {
        // The plot a test built views the grid arrays: both go together.
        ClearDistribution(false);
        for (std::uint8_t* flag : Flags()) {
            *flag = 0;
        }
    }

    // Scans at the given times (s) and speed, 20 degrees, on a 40-point grid
    // from 6.0 to 7.2 cm.
    void Scans(const std::vector<double>& times, float rpm) {
        nScans = int(times.size());
        // One entry more than there are scans, as entry 0 is unused. The assignment also drops the
        // headers of an earlier call, so a test may call this again with other times.
        pScanHeaders.assign(times.size() + 1, ScanHeader{});
        piScanOrder.assign(times.size() + 1, 0);
        for (int s = 1; s <= nScans; ++s) {
            pScanHeaders[s].dTime = times[s - 1];
            pScanHeaders[s].fRpm = rpm;
            pScanHeaders[s].fTemperature = 20;
            piScanOrder[s] = s;
        }
        nGridPoints = 40;
        radii.assign(41, 0);
        for (int k = 1; k <= 40; ++k) {
            // Point 1 falls on 6.0 and point 40 on 6.0 + 1.2 x 39 / 39 = 7.2, a step of about
            // 0.031 cm.
            radii[k] = 6.0f + 1.2f * (k - 1) / 39;
        }
        // The global only borrows the vector's storage: whatever resizes radii has to set this
        // pointer again.
        pGridRadius = radii.data();
        iGridFitFirst = 1;
        iGridFitLast = 40;
    }

    void Range(float low, float high, float resolution) {
        fContiMin = low;
        fContiMax = high;
        fContiResolution = resolution;
    }

    // False also when just one of the two blocks exists, so a false result does not prove that
    // both are gone.
    bool BlocksExist() const { return ContiKernel != nullptr && pNormalEquationsBlock != nullptr; }

    // Declared before keep_ and therefore destroyed after it: pGridRadius has its old value back
    // before this storage goes.
    std::vector<float> radii;

  private:
    // The constructor and the destructor both lower these. A flag that is not listed, such as
    // bDlsData, has to be lowered by the test that raises it.
    static std::vector<std::uint8_t*> Flags() {
        return {&bModelContinuous,
                &bModelContinuousInS,
                &bModelLsGStar,
                &bModelHybrid,
                &bModelCsFf0,
                &bModelCsFf0Discrete,
                &bModelBimodal,
                &bModelBimodalPlusDiscrete,
                &bModelConformational,
                &bModelContiSPlusDiscrete,
                &bDiscreteComponentByMass,
                &bModelContiSMsTable,
                &bModelContiSDiscreteFromEst,
                &bModelLsgStarPlusDiscrete,
                &bModelVbarM,
                &bModelPowerLaw,
                &bModelCMInvariantD,
                &bModelContiV,
                &bModelFMScaling,
                &bModelScalingLaw,
                &bModelWormlike,
                &bModelFixFf0FloatVbar,
                &bModelContiSInvariantD,
                &bModelLinearRods,
                &bModelElectroLsgV,
                &bModelZoneLsgStar,
                &bModelZoneContiS,
                &bModelVanHoldeWeischet,
                &bHybridDiscreteComponent,
                &bFMNoDiffusion,
                &bModelDlsRh,
                &bModelDlsD,
                &bModelDlsRhTime};
    }

    modeltest::ModelGlobalsGuard guard_;
    // The types pair with the initializers by position, so a global added to one list needs its
    // type at the same place in the other.
    modeltest::Keep<std::string, std::vector<ScanHeader>, std::vector<int>, int, int, float*, int,
                    int, std::uint8_t, std::uint8_t, float, float, float, float, float, float,
                    float, double, std::uint8_t>
        keep_{szSdistPath,
              pScanHeaders,
              piScanOrder,
              nScans,
              nGridPoints,
              pGridRadius,
              iGridFitFirst,
              iGridFitLast,
              bLogGrid,
              bGridFromFile,
              fDiscreteS,
              fDiscreteM,
              fDiscreteD,
              fFf0Min,
              fFf0Max,
              fFf0Count,
              fBimodalFf0,
              dHybridLsgThreshold,
              bContiForwardSimulation};
};

}  // namespace distribution_test
