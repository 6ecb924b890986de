#include "fitting/local_solvent_setup.h"

#include <string>
#include <vector>

#include "lamm/lamm_ideal.h"
#include "lamm/solvent_gradient_factors.h"
#include "state/local_solvent_params.h"
#include "state/solution_params.h"
#include "state/solvent_gradient_params.h"

namespace {

// The [1..n] coefficients, or none when the vector does not hold them.
const double* Coefficients(const std::vector<double>& v, int n) {
    return n > 0 && static_cast<int>(v.size()) > n ? v.data() : nullptr;
}

}  // namespace

void SetLocalSolvent(CLammIdeal& lamm) {
    if (!bInhomogeneousSolvent) {
        return;
    }
    const LocalSolventParamsRecord& l = LocalSolventParams;
    const SolventGradientParamsRecord& g = SolventGradientParams;
    const SolutionParamsRecord& solution = SolutionParams;
    // The species' own vbar makes the buoyancy of the compressed solvent and
    // of water; the co-solute's solution buoys with the apparent one.
    lamm.SetInhomogeneousSolvent(true, false, StaticSolventGradient(), false, l.dCompressibility,
                                 l.fBuoyancyVbar, solution.fRelViscosity, solution.fBufferDensity,
                                 solution.fVbar, solution.fVbar * solution.fBufferDensity,
                                 l.fSolventDensity, 0, l.fRelativeViscosity, 0, 1, 1, 1, 1);
    if (!DynamicSolventGradient()) {
        return;
    }
    const int nViscosity = l.nViscosityCoefficients;
    const int nDensity = l.nDensityCoefficients;
    // The co-solute's profile files go to the folder the dialog names.
    lamm.SetSedimentingCosolute(
        true, true, l.bAddWaterCompressibility != 0, g.dCosoluteSed, g.dCosoluteDiff,
        g.bCosoluteActive != 0, g.nCosoluteGridPoints, false, g.bNonidealCosolute != 0,
        g.dCosoluteLoading, g.bSaveCosoluteData != 0, g.bPlotCosoluteData != 0, l.dCompressibility,
        g.szCosoluteDataFolder.c_str(), g.bNonidealCosolute && g.bCsClCosolute,
        g.szSedCoefficientFile.c_str(), g.szDiffCoefficientFile.c_str(),
        Coefficients(l.pViscosityCoefficients, nViscosity), nViscosity,
        Coefficients(l.pDensityCoefficients, nDensity), nDensity);
}
