// The discrete models of light-scattering data: discrete Stokes radii (536),
// whose species values are radii in nm at the solvent viscosity entered, and
// the cumulant analysis (890) of one decay with its second and third
// cumulants in species 2 and 3. Both need light-scattering data and are run
// through the light-scattering path of the discrete simulation.
#include "app/commands/model_selection.h"
#include "app/commands/parked_model_settings.h"
#include "app/window/txla_window.h"
#include "data/data_set.h"
#include "distributions/distribution_display.h"
#include "fitting/model_params_transfer.h"
#include "numerics/hydrodynamics.h"
#include "numerics/number_prompts.h"
#include "numerics/physical_ranges.h"
#include "platform/window.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/solution_params.h"

namespace {

constexpr const char* kStokesRadiiCaption = "DISCRETE STOKES RADII";

// The solvent's absolute viscosity in poise, asked with the present one
// shown, within the viscosities of real solvents (none of 0 or below, which
// would give infinite or negative diffusion coefficients); stored as the
// viscosity relative to water at 20 C. False on Cancel: nothing is changed
// then.
bool AskSolventViscosity() {
    float poise = STANDARDVISCOSITY * 10 * SolutionParams.fRelViscosity;
    if (!EnterCheckedFloat(
            nullptr, PhysicalField("the viscosity of the solvent", kViscosityPoiseRange), &poise,
            poise, true, "absolute viscosity of solvent (Poise)", kStokesRadiiCaption)) {
        return false;
    }
    SolutionParams.fRelViscosity = poise / (STANDARDVISCOSITY * 10);
    return true;
}

// The light-scattering item checked, its siblings not.
void CheckDlsItem(int item) {
    platform::Window& menu = platform::mainWindow();
    for (const int other : {890, 198, 536, 522, 503, 502}) {
        menu.checkItem(other, false);
    }
    menu.checkItem(item, true);
}

}  // namespace

bool TXLAWindow::SelectDlsDiscreteModel(std::uint8_t& flag) {
    if (bModelContinuous || bModelVanHoldeWeischet) {
        ClearDistribution();
    }
    if (flag) {
        return false;
    }
    // The species values of the Stokes-radii model are radii: the cumulant
    // model reads diffusion coefficients.
    if (bModelDlsStokesRadii) {
        StokesRadiiToDiffusion();
    }
    ResetModelFlags();
    if (FitControl.bParamsAsM) {
        ParkParametrizationForTheNextModel();
        CmFitMandS();
    }
    bModelDiscreteSpecies = 1;
    flag = 1;
    FixAllParams();
    Baseline.bFloated = 1;
    ModelParams.pFloated[kBaselineSlot] = 1;
    return true;
}

void TXLAWindow::CmModelDlsStokesRadii() {
    if (!AskSolventViscosity() || !SelectDlsDiscreteModel(bModelDlsStokesRadii)) {
        return;
    }
    // Each species' D (1e-7 cm^2/s) becomes its Stokes radius (nm) at the
    // solution's temperature; a species without a positive D is off.
    const float celsius = SolutionParams.fTemperature - 273.15f;
    for (int i = 1; i <= DiscreteSpeciesRecord::kSpecies; ++i) {
        const float d = DiscreteSpecies.pMOrD[i];
        if (d > 0) {
            const float radius = StokesRadiusFromD(d * 1e-7f, celsius) * 1e9f;
            DiscreteSpecies.pMOrD[i] = radius;
            ModelParams.pValue[i] = radius;
        } else {
            DiscreteSpecies.pPresent[i] = 0;
        }
    }
    CheckDlsItem(536);
}

void TXLAWindow::CmModelDlsCumulants() {
    if (!SelectDlsDiscreteModel(bModelDlsCumulants)) {
        return;
    }
    // One decay, its loading fitted; species 2 and 3 carry the second and
    // third cumulants, which start at 0.
    DiscreteSpecies.pPresent[1] = 1;
    DiscreteSpecies.pConcFloated[1] = 1;
    ModelParams.pFloated[9] = 1;
    for (int i = 2; i <= DiscreteSpeciesRecord::kSpecies; ++i) {
        DiscreteSpecies.pPresent[i] = 0;
        DiscreteSpecies.pMOrD[i] = 0;
        ModelParams.pValue[i] = 0;
    }
    CheckDlsItem(890);
}
