// The parameter lines of the continuous-model fits.
#include "fitting/conti_param_lines.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "fitting/conti_param_slots.h"
#include "fitting/continuous_slot_transfer.h"
#include "fitting/fitted_drift_values.h"
#include "platform/system.h"
#include "state/association_params.h"
#include "state/buffer_sed_params.h"
#include "state/continuous_model_settings.h"
#include "state/fluorescence_options.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/nonlinear_detection.h"
#include "state/preference_settings.h"
#include "state/scratch_paths.h"
#include "state/solution_params.h"

namespace {

// Turns the current state of a continuous-model fit into the texts shown beside it. The shape,
// bottom, discrete and vbar lines test the model flags in turn and return at the first match, so
// the order of the tests decides which text wins when several flags are set; the buffer and
// detection lines append a piece for each option instead. They format through Printed, which cuts
// a text at 511 characters and whose arguments must have the types its format names, since va_list
// converts nothing.
std::string Printed(const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

const char* Floating(bool floated) {
    return floated ? "floating" : "fix";
}

// The buffer-mismatch values, each marked "(fl)" when floated.
std::string BufferLine() {
    const BufferSedParamsRecord& b = BufferSedParams;
    // The same switch decides in the fit's parameter rows whether M or D is the value being
    // varied, so the line shows the quantity the fit works on.
    const bool mass = FitControl.bParamsAsM != 0;
    const auto mark = [](bool floated) { return floated ? "(fl)" : ""; };
    // The stored signal is kept at 0 or above by the fit, and the flag carries its sign: a stored
    // 0.05 shows as 0.050 with the excess in the sample and as -0.050 otherwise.
    const double signal = b.bExcessInSample ? b.dBufferSignal : -b.dBufferSignal;
    std::string line = Printed("buffer: %.3f%s", signal, mark(b.bFloatBufferSignal));
    line += mass ? Printed(", Mb=%.1f%s", b.dBufferMbSample, mark(b.bFloatDorMbSample))
                 : Printed(",D=%.2f%s", b.dBufferDiffSample, mark(b.bFloatDorMbSample));
    line += Printed(",s=%.4f%s", b.dBufferSedSample, mark(b.bFloatSedSample));
    // An own reference buffer brings in the meniscus difference and the concentration ratio as
    // well, even when bMeniscusMismatch is off.
    if (b.bMeniscusMismatch || b.bOwnReferenceBuffer) {
        line += Printed(", meniscus diff (s-r)=%.4f%s", b.dMeniscusDifference,
                        mark(b.bFloatMeniscusDifference));
        line += Printed(", conc. ratio (s/r)=%.3f%s", b.dRelativeConc, mark(b.bFloatRelativeConc));
    }
    if (b.bOwnReferenceBuffer) {
        line +=
            mass ? Printed(", refMb=%.2f%s", b.dBufferMbReference, mark(b.bFloatDorMbReference))
                 : Printed(", refD=%.2f%s", b.dBufferDiffReference, mark(b.bFloatDorMbReference));
        line += Printed(", refs=%.4f%s", b.dBufferSedReference, mark(b.bFloatSedReference));
    }
    return line;
}

}  // namespace

// The tests run from the special models to the general one. The plain frictional ratio at the end
// is what remains when no earlier test matched, so a new model with another shape parameter needs
// its test before that point.
std::string ContiShapeLine() {
    if (bModelContiSMsTable) {
        // No line may claim a table that is not there: the table is read
        // (or chosen) only when the model is Run.
        return platform::fileExists(szMofsFile)
                   ? Printed("M(s) as in %s", szMofsFile.c_str())
                   : Printed("no M(s) table in %s: one is asked for at Run", szMofsFile.c_str());
    }
    if (ModelIsTwoDimensional()) {
        return Printed("ff0 min = %f, ff0 max = %f, nff0 = %f        ", double(fFf0Min),
                       double(fFf0Max), double(fFf0Count));
    }
    if (bDlsData || bModelVanHoldeWeischet || bModelLsGStar || bModelLsgStarPlusDiscrete) {
        return "";
    }
    if (bModelContiSInvariantD) {
        return Printed("D = %f        ", double(fInvariantD));
    }
    // c(v) holds its D apart from the frictional ratio, whose slot c(M)
    // with invariant D uses for its D.
    if (bModelContiV) {
        return Printed("D = %f        ", double(fCvD));
    }
    if (bModelCMInvariantD) {
        return Printed("D = %f        ", double(fContiFf0));
    }
    if (bModelBimodal || bModelBimodalPlusDiscrete) {
        return Printed("frict ratio = %f, except when s is within [%.2f,%.2f]: ff0 = %f",
                       double(fContiFf0), double(fBimodalSMin), double(fBimodalSMax),
                       double(fBimodalFf0));
    }
    if (bModelContiSDiscreteFromEst) {
        return Printed("frict ratio = %f, log10ks = %f, log10kd = %f        ", double(fContiFf0),
                       double(AssocParams.fLogKs), double(AssocParams.fLogKd));
    }
    if (bModelWormlike) {
        return Printed(
            "persistence length = %.2f nm, dehydr. cross-section = %.2f nm^2, Monomer Mw = %.0f "
            "Da, hydration = %.2f, vbar = %.4f     ",
            double(fWormPersistenceLength), double(fWormCrossSection), double(fWormMonomerMass),
            double(fWormHydration), double(SolutionParams.fVbar));
    }
    if (bModelScalingLaw || bModelFMScaling) {
        return Printed("Ks = %.3e 1/S, bs = %.3f          ", double(fScalingKs),
                       double(fScalingBs));
    }
    if (bModelFixFf0FloatVbar) {
        // A floated vbar can cross 1 / density to the mirror of the sample's
        // solution, with the sign of the buoyancy turned: a particle that
        // would float, not sediment.
        const SolutionParamsRecord& sol = SolutionParams;
        // The product is the buoyancy test: vbar 0.73 at density 1.0 gives 0.73 and passes, while
        // vbar 1.02 gives 1.02 and brings the warning. A product of exactly 1 counts too, as such
        // a particle neither sinks nor floats.
        if (double(sol.fVbar) * double(sol.fBufferDensity) >= 1) {
            return Printed(
                "frict ratio = %f, vbar = %.4f - at density %.4f the particle would "
                "float: a mirror solution, check the vbar",
                double(fContiFf0), double(sol.fVbar), double(sol.fBufferDensity));
        }
        // This model returns before the test for a ratio below 1, so its line can warn about the
        // vbar but not about the ratio.
        return Printed("frict ratio = %f, vbar = %.4f        ", double(fContiFf0),
                       double(sol.fVbar));
    }
    // The fit bounds the frictional ratio at 0 only; below 1 it describes
    // no particle, most often because the vbar is not the sample's.
    if (fContiFf0 < 1.0f) {
        return Printed("frict ratio = %f - below 1 fits no particle: check the vbar",
                       double(fContiFf0));
    }
    return Printed("frict ratio = %f        ", double(fContiFf0));
}

// Both arguments are exponents: -6 and 0 give "lag times 1e-06 s to 1 s".
std::string LagTimesLine(float logFirst, float logLast) {
    return Printed("lag times %.3g s to %.3g s", std::pow(10.0, double(logFirst)),
                   std::pow(10.0, double(logLast)));
}

// Light-scattering data are tested first, because the fitting limits then hold log lag times and
// no bottom applies, whatever model is selected.
std::string ContiBottomLine() {
    if (bDlsData) {
        return LagTimesLine(FitLeftLim, FitRightLim);
    }
    if (bModelZone) {
        return Printed("Lamella thickness = %f             ", double(LamellaWidth.fValue));
    }
    return Printed("Bottom = %f             ", double(Bottom.fValue));
}

std::string ContiDiscreteLine() {
    // This case precedes the buffer test, so a component described by its D stays visible with
    // buffer mismatch on. In the other models the buffer values take the line and the discrete
    // component is not shown.
    if (bModelContiSPlusDiscrete && DiscreteSlotHoldsD()) {
        return Printed("discrete component s = %.3f, D = %.3f", double(fDiscreteS),
                       double(fDiscreteD));
    }
    if (BufferSedParams.bBufferMismatchOn) {
        return BufferLine();
    }
    // DiscreteComponentModel is true for this model too, so this test has to come first or the
    // line would lose the two constants.
    if (bModelContiSDiscreteFromEst) {
        return Printed("discrete component s = %.3f, M = %.3f, log(ks) = %.3f, log(kD) = %.3f",
                       double(fDiscreteS), double(fDiscreteM), double(AssocParams.fLogKs),
                       double(AssocParams.fLogKd));
    }
    // Every other model with a discrete component gives it by its M.
    if (DiscreteComponentModel()) {
        return Printed("discrete component s = %.3f, M = %.3f", double(fDiscreteS),
                       double(fDiscreteM));
    }
    return "";
}

// The float flag counts only together with its model. The same two conditions admit this model's
// vbar row in ContiSlots, so the word shown and the row fitted agree as long as both are changed
// together.
bool ContiVbarFloated() {
    return bModelFixFf0FloatVbar && bContiFloatVbar;
}

// Offset 0.7, increment 0.03 and scale 3 read "vbar(M) = 0.7 + 0.03 (M/10^3)^(1/3)", which for M =
// 8000 means 0.7 + 0.03 * 2 = 0.76.
std::string VbarOfMLawText() {
    return Printed("vbar(M) = %g + %g (M/10^%d)^(1/3)", dVbarOfMOffset, dVbarOfMIncrement,
                   iVbarOfMScale);
}

std::string ContiVbarLine() {
    if (bDlsData) {
        return "";
    }
    if (bModelVbarM) {
        return VbarOfMLawText();
    }
    return Printed("vbar = %.4f (%s)", double(SolutionParams.fVbar), Floating(ContiVbarFloated()));
}

// Each piece brings its own leading " - ", so the pieces join in any combination and the line
// stays empty when no option is on.
std::string ContiDetectionLine() {
    const FluorescenceSignalOptionsRecord& f = FluorescenceSignalOptions;
    const NonlinearDetectionStateRecord& nld = NonlinearDetectionState;
    std::string line;
    if (f.bExcitationShadow) {
        line += Printed(" - excit. cone = %.4f (%s)", double(f.fShadowConeRadius),
                        Floating(f.bFitConeRadius));
    }
    // A drift shows only when the common switch and its own are both on, the same pair that the
    // drift rows of ContiSlots ask for.
    if (f.bSignalDrift && f.bExpDrift) {
        line += Printed(" - kbleach = %.4f 1/h (%s)", double(f.fExpRatePerHour),
                        Floating(f.bFitExpRate)) +
                DriftBoundNote(DriftValue::ExpRate, f.fExpRatePerHour, f.bFitExpRate);
        // The level is stored as a fraction and shown in percent: 0.05 reads 5.0000 %.
        // DriftBoundNote gets the stored fraction, not the percentage.
        line +=
            Printed(" - Alim = %.4f %% (%s)", double(f.fExpLevel) * 100, Floating(f.bFitExpLevel)) +
            DriftBoundNote(DriftValue::ExpLevel, f.fExpLevel, f.bFitExpLevel);
    }
    if (f.bSignalDrift && f.bLinearDrift) {
        // The linear drift is also a fraction, here per hour: 0.012 reads 1.200 %/h.
        line += Printed(" - drift = %.3f %%/h (%s)", double(f.fLinearDriftPerHour) * 100,
                        Floating(f.bFitLinearDrift)) +
                DriftBoundNote(DriftValue::LinearDrift, f.fLinearDriftPerHour, f.bFitLinearDrift);
    }
    if (f.bRadialConvolution) {
        // The width is given only while it floats; a fixed one is named without its value.
        line += f.bFitConvolutionWidth
                    ? Printed(" - w convolution %.4f (floating)", double(f.fConvolutionWidth))
                    : std::string(" - w convolution (fix)");
    }
    if (f.bMagnificationGradient) {
        line += Printed(" - radial mag factor = %.4f (%s)", double(f.fMagnificationFactor),
                        Floating(f.bFitMagnification));
    }
    if (nld.bNonlinearDetection) {
        line += Printed(" - nonlin coeff = %.4f (%s), nonlin baseline = %f", double(nld.fNLDPower),
                        Floating(nld.bFitNLDPower), double(nld.fNLDBaseline));
        // Tells which form of the data the display holds, since the two differ once the detection
        // is nonlinear.
        line += nld.bShowTransformed ? " [showing transformed]" : " [showing non-transformed]";
    }
    if (f.bJODepletion) {
        const auto mark = [](bool floated) { return floated ? "float" : "fix"; };
        line += Printed(" - JO-s = %.4f (%s)", double(f.fJOS), mark(f.bFitJOS));
        // The value is shown times 1e7, because four decimals would print a stored 5e-7 as 0.0000;
        // scaled it reads 5.0000.
        line += Printed(" - JO-D = %.4f (%s)", double(f.fJOD) * 1e7, mark(f.bFitJOD));
        line += Printed(" - JO-amp = %.4f (%s)", double(f.fJOAmplitude), mark(f.bFitJOAmplitude));
    }
    return line;
}
