// The size relations of the continuous models, tested in a fixed order (the
// first that matches decides), and the progress texts of the grid points.
#include "distributions/grid_species.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "data/data_set.h"
#include "distributions/grid_arrays.h"
#include "distributions/mofs_table.h"
#include "numerics/chain_hydrodynamics.h"
#include "numerics/hydrodynamics.h"
#include "numerics/physical_ranges.h"
#include "platform/ui.h"
#include "state/buffer_sed_params.h"
#include "state/continuous_model_settings.h"
#include "state/model_flags.h"
#include "state/preference_settings.h"
#include "state/solution_params.h"

namespace {

// The temperature (deg C) of the scan with the highest index.
float runTemperature() {
    // The headers are 1-based, so index nScans needs a size above nScans.
    if (nScans >= 1 && std::size_t(nScans) < pScanHeaders.size()) {
        return pScanHeaders[nScans].fTemperature;
    }
    // Without scans the buffer's temperature serves; it is held in kelvin, so 293.15 becomes 20
    // deg C.
    return SolutionParams.fTemperature - 273.15f;
}

bool inRange(double s, float low, float high) {
    // Both limits belong to the range; an s that is not a number is outside it.
    return s >= low && s <= high;
}

// The models whose point 1 is the one discrete component of the c(s) family.
bool discreteGroup() {
    return bModelContiSPlusDiscrete || bDiscreteComponentByMass || bModelContiSDiscreteFromEst ||
           bModelContiSMsTable || BufferSedParams.bBufferMismatchOn;
}

// s and M from the sphere with f/f0 = fContiFf0.
void sphere(GridPointSpecies& p, float t) {
    // M has to come first, as D is computed from it; p.s must already be set and stays as it is.
    p.M = CalculateM(float(p.s));
    p.D = CalculateDfromM(p.M, t);
}

// The discrete component given by s and M.
void discreteByMass(GridPointSpecies& p, float t) {
    // Replaces the s the grid holds for this point; D then follows from the entered pair and not
    // from an f/f0.
    p.s = fDiscreteS;
    p.M = fDiscreteM;
    p.D = DFromSandM(p.M, float(p.s), t);
}

// The one-dimensional sedimentation models; false when the model cannot
// give the point a species.
bool sedimentationSpecies(int i, GridPointSpecies& p, float t, bool& storesS, bool& storesM) {
    // Both abscissae are read before a branch is chosen, because AssignGridPointSpecies writes the
    // results back into the same arrays. A branch that starts from M ignores the s read here,
    // which may be left from an earlier pass.
    const double s = ContiArrays[0][i];
    const float m = pContiGridAux[i];
    storesS = true;
    storesM = true;
    p.s = s;
    if (bModelVbarM) {
        // A grid mass of 0 was said once with the grid (NoteFloatingMasses);
        // it has no vbar, and its s is 0 whatever the vbar.
        SolutionParams.fVbar = m == 0 ? 0.0f : VbarFromMass(m);
        // The conversions below are not passed a vbar, so the globals are set for this point
        // before they are called. AssignGridSpecies puts the globals back after its loop; p.vbar
        // keeps the point's own value.
        SolutionParams.fVRho = SolutionParams.fVbar * SolutionParams.fBufferDensity;
        p.vbar = SolutionParams.fVbar;
        p.M = m;
        p.D = CalculateDfromM(m, t);
        p.s = SFromMandD(m, float(p.D), t);
    } else if (bModelPowerLaw) {
        p.M = m;
        p.s = SFromM(m);
        p.D = DFromSandM(m, float(p.s), t);
    } else if (bModelCMInvariantD && !bModelContiV) {
        // With both flags set the point belongs to c(v), whose branch follows and takes its D from
        // fCvD.
        p.M = m;
        // In this model fContiFf0 holds the common D in units of 1e-7 cm^2/s, not a frictional
        // ratio.
        p.D = fContiFf0 * 1e-7;
        // The Svedberg relation s = M D/(RT) in cgs units, with 1e13 turning seconds into S. It
        // has no buoyancy factor, so m counts as the buoyant mass: 25000 with D = 6e-7 at 20 deg C
        // gives about 6.15 S.
        p.s = 1e13 * double(m) * p.D / ((t + 273.15) * 8.31451 * 1e7);
    } else if (bModelContiV) {
        p.D = fCvD * 1e-7;
        // No mass belongs to a drift rate, so the companion abscissa keeps what the grid set-up
        // put there.
        storesM = false;
    } else if (bModelLsGStar) {
        // A D of 0 means no diffusion; UnsimulatedGridPoint lets it pass and rejects only values
        // below 0.
        p.D = 0;
        storesM = false;
    } else if (bModelHybrid) {
        if (i == 1 && bHybridDiscreteComponent) {
            discreteByMass(p, t);
        } else if (s <= dHybridLsgThreshold) {
            sphere(p, t);
        } else {
            // Above the threshold the species does not diffuse and has no mass to store; the
            // progress text makes the same split at the same value.
            p.D = 0;
            storesM = false;
        }
    } else if (bModelLsgStarPlusDiscrete) {
        if (i == 1) {
            discreteByMass(p, t);
        } else {
            p.D = 0;
            storesM = false;
        }
    } else if (bModelContinuousInS) {
        sphere(p, t);
    } else if (bModelBimodal || bModelBimodalPlusDiscrete) {
        if (i == 1 && bModelBimodalPlusDiscrete) {
            discreteByMass(p, t);
        } else if (inRange(s, fBimodalSMin, fBimodalSMax)) {
            // M and D take the same f/f0, fBimodalFf0, so that they describe one particle; outside
            // the window sphere() uses fContiFf0 for both.
            p.M = CalculateMff02(float(s), fBimodalFf0);
            p.D = CalculateDfromMff0(p.M, t, fBimodalFf0);
        } else {
            sphere(p, t);
        }
    } else if (bModelFixFf0FloatVbar) {
        p.M = CalculateM(float(s));
        p.D = DFromSandM(p.M, float(s), t);
    } else if (bModelScalingLaw) {
        p.M = MFromSPowerLaw(float(s));
        p.D = DFromSandM(p.M, float(s), t);
    } else if (bModelFMScaling) {
        p.M = m;
        p.s = SFromMPowerLaw(m);
        // s still follows from the mass when diffusion is switched off, so the point sediments as
        // a sharp boundary.
        p.D = bFMNoDiffusion ? 0 : DFromSandM(m, float(p.s), t);
    } else if (bModelWormlike) {
        p.M = CalculateMWormlikeChain(float(s));
        p.D = DFromSandM(p.M, float(s), t);
    } else if (bModelConformational) {
        // Inside the window, ends included, the points share one mass and differ in s alone, as
        // conformations of one molecule do; D then rises in proportion to s.
        p.M = inRange(s, fConformationalSMin, fConformationalSMax) ? fConformationalM
                                                                   : CalculateM(float(s));
        p.D = DFromSandM(p.M, float(s), t);
    } else if (discreteGroup()) {
        // The buffer mismatch is tested first and so takes point 1 even when a discrete component
        // is also switched on.
        if (i == 1 && BufferSedParams.bBufferMismatchOn) {
            p.s = BufferSedParams.dBufferSedSample;
            p.D = BufferSedParams.dBufferDiffSample * 1e-7;
            p.M = MFromSandD(float(p.s), float(p.D), t);
        } else if (i == 1 && (bDiscreteComponentByMass || bModelContiSDiscreteFromEst)) {
            // Tested before the component given by s and D: when both flags are set, the entered
            // mass decides and D is derived from it.
            discreteByMass(p, t);
        } else if (i == 1 && bModelContiSPlusDiscrete) {
            p.s = fDiscreteS;
            p.D = fDiscreteD * 1e-7;
            // Here s and D are the entered values and M is the derived one, the reverse of
            // discreteByMass.
            p.M = MFromSandD(float(p.s), float(p.D), t);
        } else if (bModelContiSMsTable) {
            // Point 1 is the discrete species at fDiscreteS; it takes its mass
            // from the table like every other point, and its own D.
            p.s = i == 1 ? double(fDiscreteS) : s;
            p.M = float(MassFromMofSTable(p.s));
            p.D = DFromSandM(p.M, float(p.s), t);
        } else {
            sphere(p, t);
        }
    } else if (bModelContiSInvariantD) {
        p.D = fInvariantD * 1e-7;
        p.M = MFromSandD(float(s), float(p.D), t);
    } else if (bModelLinearRods) {
        p.M = CalculateMofSforLinearRod(float(s), fLinearRodParam);
        p.D = DFromSandM(p.M, float(s), t);
    } else {
        // The mass grid is the independent variable here: D follows from M, then s from both, and
        // s is written back to ContiArrays[0] by the caller.
        p.M = m;
        p.D = CalculateDfromM(m, t);
        p.s = SFromMandD(m, float(p.D), t);
    }
    return true;
}

// Takes s and M from the two-dimensional arrays and writes D and the Stokes radius back into them.
// The discrete component, when there is one, is point 1, and its entered s and M overwrite the
// grid's.
bool twoDimensionalSpecies(int i, GridPointSpecies& p, float t) {
    const SolutionParamsRecord& solution = SolutionParams;
    if (i == 1 && bModelCsFf0Discrete) {
        p.s = p2DS[1] = fDiscreteS;
        p.M = p2DMass[1] = fDiscreteM;
        // A mass of 0 skips the conversion and gives D = 0, which the check at the end refuses.
        p.D = p.M == 0 ? 0 : DFromSandM(p.M, float(p.s), t);
        p2DD[1] = float(p.D);
        // The factor 1e9 turns metres into the nm that p2DRh holds; without a positive D there is
        // no radius to compute.
        p2DRh[1] = p.D > 0 ? StokesRadiusFromD(float(p.D), t) * 1e9f : 0;
        // Only the discrete component needs its f/f0 worked out, from its own s and M; the other
        // points keep the value already in the array.
        p2DFf0[1] = p.M == 0
                        ? 0
                        : FrictionalRatioFromMandS(p.M, float(p.s), solution.fVbar,
                                                   solution.fBufferDensity, solution.fRelViscosity);
    } else {
        p.s = p2DS[i];
        p.M = p2DMass[i];
        p.D = p.M == 0 ? 0 : DFromSandM(p.M, float(p.s), t);
        p2DD[i] = float(p.D);
        p2DRh[i] = p.D > 0 ? StokesRadiusFromD(float(p.D), t) * 1e9f : 0;
    }
    // Unlike the one-dimensional models, where 0 stands for no diffusion, these need a D at each
    // point. A negative D passes here and is refused by UnsimulatedGridPoint.
    if (p.D == 0) {
        char text[80];
        std::snprintf(text, sizeof text, "error: D = 0 encountered species #%d", i);
        platform::messageBox(text, "GRID OF THE DISTRIBUTION");
        return false;
    }
    return true;
}

}  // namespace

// Besides filling the species this updates the grid arrays, and for the vbar(M) model it leaves
// the point's vbar in SolutionParams; a caller that loops over points has to save and restore that
// record, as AssignGridSpecies does.
bool AssignGridPointSpecies(int i, GridPointSpecies& species) {
    species = GridPointSpecies{};
    species.vbar = SolutionParams.fVbar;
    if (bDlsData) {
        // For light scattering the companion abscissa is log10 of D: -6.5 gives about 3.16e-7
        // cm^2/s. Neither s nor M is assigned.
        species.D = std::pow(10.0, double(pContiGridAux[i]));
        return true;
    }
    const float t = runTemperature();
    if (ModelIsTwoDimensional()) {
        return twoDimensionalSpecies(i, species, t);
    }
    bool storesS = false, storesM = false;
    if (!sedimentationSpecies(i, species, t, storesS, storesM)) {
        return false;
    }
    if (storesS) {
        // For models on a mass grid this is where the s of each point enters the array.
        ContiArrays[0][i] = float(species.s);
    }
    if (storesM) {
        pContiGridAux[i] = species.M;
    }
    return true;
}

namespace {

// Why the species of grid point i cannot be simulated: an s no particle has
// (a grid limit of 1e30 g/mol gives one of about 1e25 S), or a D below 0
// (a D entered as -1); empty when it can.
std::string UnsimulatedGridPoint(int i, const GridPointSpecies& p) {
    char text[300];
    // Written as a negated range test so that an s that is not a number is refused too; the limits
    // themselves are accepted.
    if (!(p.s >= kSValueRange.low && p.s <= kSValueRange.high)) {
        std::snprintf(text, sizeof text,
                      "grid point #%d has s = %g S, beyond what any particle has (%g to %g S): "
                      "narrow the grid in Parameters",
                      i, p.s, kSValueRange.low, kSValueRange.high);
        return text;
    }
    // Negated for the same reason. An entered D of -1 arrives as -1e-7 and is refused, while 0 is
    // accepted for the models without diffusion.
    if (!(p.D >= 0)) {
        std::snprintf(text, sizeof text,
                      "grid point #%d has D = %g cm^2/s: a diffusion coefficient below 0 fits no "
                      "particle; check the values of the model in Parameters",
                      i, p.D);
        return text;
    }
    return {};
}

}  // namespace

// Fills species[1..n], element 0 being unused, and stops at the first point that fails; the points
// after it keep their default values, so the vector is of use only when true is returned.
bool AssignGridSpecies(int n, std::vector<GridPointSpecies>& species) {
    const SolutionParamsRecord saved = SolutionParams;
    species.assign(std::size_t(std::max(n, 0)) + 1, GridPointSpecies{});
    bool ok = true;
    for (int i = 1; ok && i <= n; ++i) {
        ok = AssignGridPointSpecies(i, species[i]);
        // When the assignment itself failed, twoDimensionalSpecies has already shown its message,
        // so no second reason is sought.
        const std::string why = ok ? UnsimulatedGridPoint(i, species[i]) : std::string();
        if (!why.empty()) {
            platform::messageBox(why, "GRID OF THE DISTRIBUTION");
            ok = false;
        }
    }
    // Reached after a failure as well, since the loop ends through ok and not by a return;
    // otherwise the vbar of the last point would remain as the buffer set-up's vbar.
    SolutionParams = saved;
    return ok;
}

std::string GridPointProgressText(int i, const GridPointSpecies& p, int gridSize) {
    char text[200];
    const double s = p.s, d = p.D, m = p.M;
    const char* lamm = "solving Lamm equation for s = %.3f S (D=%1.3e cm^2/sec, M=%.0f), n=%d    ";
    const char* steps = "stepfunctions for s = %.3fS ";
    // In these two models point 1 can be a diffusing species among step functions, so it is tested
    // before the model branches, which would announce it as a step function.
    const bool discreteOne =
        i == 1 && ((bModelHybrid && bHybridDiscreteComponent) || bModelLsgStarPlusDiscrete);
    if (bDlsData) {
        std::snprintf(text, sizeof text,
                      "simulating for D = %.3e cm^2/sec (log10(rh/cm) = %1.3e)    ", d,
                      double(ContiArrays[0][i]));
    } else if (discreteOne) {
        std::snprintf(text, sizeof text,
                      "solving Lamm equation for s = %.3f S (D=%1.3e cm^2/sec, M=%.0f)    ", s, d,
                      m);
    } else if (bModelLsGStar || bModelLsgStarPlusDiscrete) {
        std::snprintf(text, sizeof text, steps, s);
    } else if (bModelHybrid) {
        // As the species: a point at the threshold still diffuses.
        if (s <= dHybridLsgThreshold) {
            std::snprintf(text, sizeof text, lamm, s, d, m, gridSize);
        } else {
            std::snprintf(text, sizeof text, steps, s);
        }
    } else if (bModelContiV) {
        std::snprintf(text, sizeof text, "simulating for v = %.3f (D=%1.3e cm^2/sec)    ", s, d);
    } else if (bModelContinuousInS || bModelConformational || bModelFixFf0FloatVbar ||
               bModelScalingLaw || bModelWormlike || bModelBimodal || bModelBimodalPlusDiscrete ||
               bModelContiSInvariantD || bModelLinearRods) {
        std::snprintf(text, sizeof text, lamm, s, d, m, gridSize);
    } else {
        // The remaining models, the c(s) ones with a discrete component among them, are announced
        // by mass first, with s in the brackets.
        std::snprintf(text, sizeof text,
                      "solving Lamm equation for M = %.0f Da (D=%1.3e cm^2/sec, s=%.3fS), n=%d    ",
                      m, d, s, gridSize);
    }
    return text;
}

bool ShowsGridPointProgress() {
    // A running fit suppresses the text whatever the model; SolvePointsInTurn asks here before it
    // formats and draws one.
    return !FitControl.bFitRunning &&
           (bDlsData || bModelContiV || bEquilibriumData || bModelContiSDiscreteFromEst);
}
