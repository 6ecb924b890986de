// Keeps every Lamm-equation option (and the records that hold some of them)
// as a test found it and gives it back at its end.
#pragma once

#include "tests/support/model_globals_guard.h"

namespace modeltest {

class LammOptionsGuard {
  private:
    ModelGlobalsGuard model_;
    Keep<float, float, std::uint8_t, float, int, int, std::uint8_t, std::uint8_t, double,
         std::uint8_t, std::uint8_t, double, double, std::uint8_t>
        options_{fAutoAlgorithmS,
                 fAutoAlgorithmSOptimized,
                 bAutoDynamicGridSize,
                 fPointsPerSigma,
                 nGridUpperLimit,
                 nGridLowerLimit,
                 bTimesFromW2t,
                 bFixedTimeStep,
                 dSGrid,
                 bOptimizeGridSpacing,
                 bTruncateGrid,
                 dTruncateThreshold,
                 dDiffusionShutOffFactor,
                 bFluorescenceData};
};

}  // namespace modeltest
