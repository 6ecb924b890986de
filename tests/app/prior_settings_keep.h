// The prior settings of the distributions (switches, file, peak table, f/f0
// Gaussians, imported prior), given back as a test found them.
#pragma once

#include <cstdint>
#include <string>

#include "app/commands/prior_commands.h"
#include "distributions/distribution_state.h"
#include "distributions/prior_settings.h"
#include "state/preference_settings.h"
#include "tests/support/model_globals_guard.h"

struct PriorSettingsKeep {
    ~PriorSettingsKeep() { AllocImportedPrior(0); }
    modeltest::KeepArray<double, nPriorPeaks + 1> location{pPriorPeakLocation},
        width{pPriorPeakWidth}, amplitude{pPriorPeakAmplitude}, ff0Position{pFf0GaussPosition},
        ff0Width{pFf0GaussHalfWidth}, ff0Enhancement{pFf0GaussEnhancement};
};
