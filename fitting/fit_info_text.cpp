// Composing and drawing the fit information. The lines are built as strings
// of any length, so that long file names overrun nothing.
#include "fitting/fit_info_text.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <iterator>
#include <optional>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/scan_file.h"
#include "data/speed_steps.h"
#include "fitting/conti_param_lines.h"
#include "fitting/conti_param_slots.h"
#include "fitting/continuous_slot_transfer.h"
#include "fitting/fit_driver.h"
#include "fitting/fit_window_hooks.h"
#include "fitting/fitted_drift_values.h"
#include "numerics/statistics.h"
#include "platform/canvas.h"
#include "platform/window.h"
#include "plot/fit_curve_overlay.h"
#include "plot/fit_refresh.h"
#include "plot/main_plots.h"
#include "plot/residual_histogram.h"
#include "plot/scan_colors.h"
#include "plot/winplot.h"
#include "state/association_params.h"
#include "state/buffer_sed_params.h"
#include "state/continuous_model_settings.h"
#include "state/fluorescence_options.h"
#include "state/lamm_option_settings.h"
#include "state/local_solvent_params.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/nonlinear_detection.h"
#include "state/preference_settings.h"
#include "state/solution_params.h"

namespace {

constexpr int kTextLeft = 10;
constexpr float kDefaultResolution = 0.001f;

std::string Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
    if (n > 0) {
        std::vsnprintf(text.data(), text.size() + 1, format, args);
    }
    va_end(args);
    return text;
}

float InfoSlot(int k) {
    return ModelParams.pValue[k];
}

const std::string& FileNameAt(int position) {
    static const std::string none;
    const int k = piScanOrder[position];
    return k >= 1 && k < static_cast<int>(ppFileNames.size()) ? ppFileNames[k] : none;
}

// How the sedimentation time is counted, as the files line ends.
std::string TimeBaseEnding() {
    if (bUseSpeedSteps) {
        return " with speedsteps";
    }
    return bRampRotorSpeed ? "" : " with effective sedimentation time";
}

std::string ShortFilesLine() {
    return Format("fitting files %s to %s", FileNameAt(1).c_str(), FileNameAt(nScans).c_str()) +
           TimeBaseEnding();
}

std::string FilesLine() {
    if (bDlsData) {
        return Format("fitting file %s", FileNameAt(1).c_str());
    }
    std::string line =
        std::fabs(fRadialResolution - kDefaultResolution) > 1e-7f
            ? Format("fitting files %s to %s, radial resolution %.4f cm", FileNameAt(1).c_str(),
                     FileNameAt(nScans).c_str(), fRadialResolution)
            : Format("fitting files %s to %s", FileNameAt(1).c_str(), FileNameAt(nScans).c_str());
    line += TimeBaseEnding();
    if (bAbsorbanceData && bSimulateTimeResolution && bSimulateRadialResolution) {
        line += Format(", with scanner speed %.3f cm/min and radial res = %.4f cm", fScanVelocity,
                       fConvolutionRange);
    } else if (bAbsorbanceData && bSimulateTimeResolution) {
        line += Format(", with scanner speed %.3f cm/min ", fScanVelocity);
    } else if (bAbsorbanceData && bSimulateRadialResolution) {
        line += Format(", with scanner radial res = %.4f cm", fConvolutionRange);
    }
    if (bInhomogeneousSolvent) {
        line += " with inhomogeneous solvent model";
    }
    return line;
}

// After a Fit that was stopped: that its values are no converged result.
std::string StoppedFitNote() {
    const FitControlRecord& f = FitControl;
    if (!f.bFitStopped) {
        return {};
    }
    return Format(" - stopped after %d round%s: best values found, not converged", f.nFitRounds,
                  f.nFitRounds == 1 ? "" : "s");
}

std::string SimplexProgressLine() {
    const FitControlRecord& f = FitControl;
    if (f.bFitStopped) {
        return Format("s%d, step #%d", f.nFitRounds, f.nFitSteps) + StoppedFitNote() + "     ";
    }
    if (f.bRestartLimitReached) {
        return Format(
            "s%d, step #%d - stopped at the limit of %d simplex runs: the last two runs "
            "did not agree     ",
            f.nFitRounds, f.nFitSteps, kMaxSimplexRuns);
    }
    return Format("s%d, step #%d     ", f.nFitRounds, f.nFitSteps);
}

std::string ProgressLine() {
    const FitControlRecord& f = FitControl;
    if (f.bAlgML) {
        return Format("sim #%d, ML step #%d, step #%d", f.nFitSims, f.nFitRounds, f.nFitSteps) +
               StoppedFitNote() + "     ";
    }
    if (f.bAlgAnnealing) {
        return Format("sim #%d, SA step #%d, step#%d, T=%.3f", f.nFitSims, f.nFitRounds,
                      f.nFitSteps, f.fAnnealT) +
               StoppedFitNote() + "     ";
    }
    return SimplexProgressLine();
}

bool Present(int i) {
    return DiscreteSpecies.pPresent[i] != 0;
}

// What the first model line's values are.
const char* SpeciesValuePrefix() {
    return FitControl.bParamsAsM  ? "M = "
           : bModelDlsStokesRadii ? "R(nm) = "
           : bModelDlsCumulants   ? "D or mu = "
                                  : "D*10e7 = ";
}

// The three lines of the discrete-species model.
void DiscreteSpeciesLines(std::string lines[3]) {
    const bool cumulants = bModelDlsCumulants != 0;
    std::string& a = lines[0];
    a = SpeciesValuePrefix();
    for (int i = 1; i <= 4; ++i) {
        if (!Present(i) && !cumulants) {
            continue;
        }
        if (cumulants) {
            a += Format("%.3e | ", InfoSlot(i));
        } else if (i == 1 && bNonidealComponent1) {
            a += Format("%.3f (log10(kd) = %.3f)| ", InfoSlot(1), ExtraSlot21.fValue);
        } else {
            a += Format("%.3f | ", InfoSlot(i));
        }
    }
    if (cumulants) {
        lines[1] = Format("mu2/(mu1^2) (polydispersity) = %.3f",
                          InfoSlot(2) / (InfoSlot(1) * InfoSlot(1)));
    } else if (bDlsData) {
        // A correlation decay has no sedimentation coefficient to show.
        lines[1].clear();
    } else {
        lines[1] = "s = ";
        for (int i = 1; i <= 4; ++i) {
            if (!Present(i)) {
                continue;
            }
            lines[1] += i == 1 && bNonidealComponent1
                            ? Format("%.3f (log10(ks) = %.3f)| ", InfoSlot(5), ExtraSlot20.fValue)
                            : Format("%.3f | ", InfoSlot(4 + i));
        }
    }
    lines[2] = "c = ";
    for (int i = 1; i <= 4; ++i) {
        // The buffer model's species 4 carries the buffer signal.
        if (!Present(i) || (i == 4 && BufferSedParams.bBufferMismatchOn)) {
            continue;
        }
        lines[2] += Format("%.3f | ", InfoSlot(8 + i));
    }
    lines[2] += "(first is total, next are fractions)";
}

// The lines A, B and C of the self-association models; false for the other
// models.
bool AssociationLines(std::string lines[3]) {
    const bool byM = FitControl.bParamsAsM != 0;
    if (bModelMonomerDimer || bModelMonomerTrimer) {
        lines[0] = byM ? Format("M1 = %.3f, M2 = %.3f", InfoSlot(1), InfoSlot(2))
                       : Format("D1 = %.3f, D2 = %.3f", InfoSlot(1), InfoSlot(2));
        lines[1] = Format("s1 = %.3f, s2 = %.3f", InfoSlot(5), InfoSlot(6));
        lines[2] = Format("c=%.3f,lgK=%.3f", InfoSlot(11), InfoSlot(3));
    } else if (bModelSelfAssoc148) {
        lines[0] =
            Format("M1 = %.0f, M4 = %.0f, M8 = %.0f", InfoSlot(1), InfoSlot(2), InfoSlot(12));
        lines[1] = Format("s1 = %.3f, s4 = %.3f, s8 = %.3f", InfoSlot(5), InfoSlot(6), InfoSlot(8));
        lines[2] = Format("c=%.3f,lgK14=%.3f, lgK18=%.3f", InfoSlot(11), InfoSlot(3), InfoSlot(7));
    } else if (bModelSelfAssoc124) {
        lines[0] =
            Format("M1 = %.0f, M2 = %.0f, M4 = %.0f", InfoSlot(1), InfoSlot(2), InfoSlot(12));
        lines[1] = Format("s1 = %.3f, s2 = %.3f, s4 = %.3f", InfoSlot(5), InfoSlot(6), InfoSlot(8));
        lines[2] = Format("c=%.3f,lgK12=%.3f, lgK14=%.3f", InfoSlot(11), InfoSlot(3), InfoSlot(7));
    } else {
        return false;
    }
    return true;
}

// The solves of the distribution shown that ended at their limit of passes,
// as a note to append; empty when none did.
std::string PassLimitNote() {
    const int solves = RegularizationShortfall.solvesAtPassLimit;
    if (solves == 0) {
        return {};
    }
    return Format(" - %d non-negative solve%s stopped at the limit of passes", solves,
                  solves == 1 ? "" : "s");
}

// The regularization of the distribution and its confidence level P, or,
// when its search ended without meeting the level asked, the level its
// solution reached ("no regularization" at a level that asks for none); the
// non-negative solves that ended at their limit of passes; the
// maximum-entropy regularization names the prior it uses.
std::string RegularizationLine() {
    // Such a level leaves the distribution unregularized, whichever kind is
    // chosen: naming the kind with its P would say it was met.
    if (ConfidenceLevelMeansNoRegularization(fConfidenceLevel)) {
        return "no regularization" + PassLimitNote();
    }
    const bool maxEnt = bRegShowBoth || bRegMaxEnt;
    const char* kind = bRegShowBoth ? "ME(black) and TP(blue)" : bRegMaxEnt ? "ME" : "Tikhonov";
    const RegularizationShortfallRecord& shortfall = RegularizationShortfall;
    std::string line = shortfall.stoppedShort && shortfall.asked == fConfidenceLevel
                           ? Format("%s regularization P = %.3f (%.2f not reached)", kind,
                                    shortfall.reached, fConfidenceLevel)
                           : Format("%s regularization P = %.2f", kind, fConfidenceLevel);
    line += PassLimitNote();
    const std::optional<std::string> prior =
        maxEnt && FitWindowHooks.priorInUse ? FitWindowHooks.priorInUse() : std::nullopt;
    if (prior) {
        line += Format(", with prior probability %s", prior->c_str());
    }
    return line;
}

// The lines A and B of the continuous models: the regularization (the f/f0
// grid of the two-dimensional models) and the fitted shape parameters with
// the discrete component, as the fit showed them; the analyses without
// fitted parameters leave them empty.
void ContinuousModelLines(std::string lines[3]) {
    if (bModelVanHoldeWeischet || bModelLsGStar || bModelLsgStarPlusDiscrete) {
        return;
    }
    if (ModelIsTwoDimensional()) {
        lines[0] = ContiShapeLine();
        lines[1] = Format("s min = %f, s max = %f, #s-values = %d", fContiMin, fContiMax,
                          static_cast<int>(fContiResolution)) +
                   PassLimitNote() + "        ";
    } else {
        lines[0] = RegularizationLine();
        lines[1] = ContiShapeLine();
    }
    if (DiscreteComponentModel()) {
        lines[1] += DiscreteSlotHoldsD()
                        ? Format(" - [s1 = %.3f, D1 = %.3f]", fDiscreteS, fDiscreteD)
                        : Format(" - [s1 = %.3f, M1 = %.3f]", fDiscreteS, fDiscreteM);
    }
}

// Species 2 and 3 of the nonideal multiple-species model: their slots of
// loading, s and D, and of the overlay fraction of a synthetic boundary.
struct FurtherNonidealSpecies {
    int loading, s, D, overlay;
};
constexpr FurtherNonidealSpecies kFurtherNonideal[] = {{27, 28, 29, 30}, {31, 32, 33, 34}};
// The synthetic boundary's position and species 1's overlay fraction.
constexpr int kSyntheticBoundarySlot = 25;
constexpr int kFirstOverlaySlot = 26;

// D, s and loading of the species, the further ones while loaded; species 1
// from the slots of the first species, which its component record copies.
void NonidealMultipleLines(std::string lines[3]) {
    lines[0] = Format("D1 = %.3f", InfoSlot(1));
    lines[1] = Format("s1 = %.3f", InfoSlot(5));
    lines[2] = Format("c1 = %.3f", DiscreteSpecies.pSpeciesConc[1]);
    for (int k = 0; k < 2; ++k) {
        const FurtherNonidealSpecies& f = kFurtherNonideal[k];
        if (InfoSlot(f.loading) > 0) {
            lines[0] += Format(" | D%d = %.3f", k + 2, InfoSlot(f.D));
            lines[1] += Format(" | s%d = %.3f", k + 2, InfoSlot(f.s));
            lines[2] += Format(" | c%d = %.3f", k + 2, InfoSlot(f.loading));
        }
    }
}

// ks and kD of the nonideal multiple-species model per mg/ml, with the
// signal per mg/ml. Both follow the model's one switch: repulsive (s falls
// and D rises with the concentration) or attractive.
std::string NonIdealityLine() {
    const AssociationParamsRecord& p = AssocParams;
    const double ks = std::pow(10.0, double(p.fLogKs));
    const double kd = std::pow(10.0, double(p.fLogKd));
    if (p.bRepulsive) {
        return Format(
            "non-ideality with repulsive ks = %.3e (log10 = %.3f), repulsive kD = %.3e (log10 = "
            "%.3f)/(mg/ml), with (mass signal)/(mg/ml) = %.3f",
            ks, double(p.fLogKs), kd, double(p.fLogKd), dSignalPerConc);
    }
    return Format(
        "non-ideality with attractive ks = -%.3e (log10 = %.3f), attractive kD = -%.3e (log10 = "
        "%.3f)/(mg/ml), with %.3f mass signal/(mg/ml)",
        ks, double(p.fLogKs), kd, double(p.fLogKd), dSignalPerConc);
}

// The synthetic boundary's position and the overlay fractions of the loaded
// species.
std::string SyntheticBoundaryLine() {
    std::string line = Format("synthetic boundary at %.3f cm, overlay conc1 fraction = %.3f",
                              InfoSlot(kSyntheticBoundarySlot), InfoSlot(kFirstOverlaySlot));
    for (int k = 0; k < 2; ++k) {
        const FurtherNonidealSpecies& f = kFurtherNonideal[k];
        if (InfoSlot(f.loading) > 0) {
            line += Format(" | conc%d fraction = %.3f", k + 2, InfoSlot(f.overlay));
        }
    }
    return line;
}

// The model lines A, B and C of the selected model.
void ModelLines(std::string lines[3]) {
    const bool byM = FitControl.bParamsAsM != 0;
    if (bModelNonidealMultiple) {
        NonidealMultipleLines(lines);
        return;
    }
    if (bModelContinuous) {
        ContinuousModelLines(lines);
    } else if (bModelDiscreteSpecies) {
        DiscreteSpeciesLines(lines);
    } else if (AssociationLines(lines)) {
        return;
    } else if (bModelNonidealSingle) {
        lines[0] = Format("D = %.3f, log10 (kd) = %.3f", InfoSlot(1), InfoSlot(11));
        lines[1] = Format("s = %.3f, log10 (ks) = %.3f", InfoSlot(5), InfoSlot(10));
        lines[2] = Format("c=%.3f", InfoSlot(9));
    } else if (bModelSedEq[0]) {
        lines[0] = std::string(byM ? "M = " : "D*10e7 = ") + Format("%.0f", InfoSlot(1));
        if (!byM) {
            lines[1] = "s = " + Format("%.3f | ", InfoSlot(5));
        }
    }
}

// The model lines of the short block: the discrete species, the
// self-association and the continuous models as above, every other model the
// value prefix alone.
void ShortModelLines(std::string lines[3]) {
    if (bModelContinuous) {
        ContinuousModelLines(lines);
    } else if (bModelDiscreteSpecies) {
        DiscreteSpeciesLines(lines);
    } else if (!AssociationLines(lines)) {
        lines[0] = SpeciesValuePrefix();
    }
}

std::string RunsTestLine() {
    const int first = bFirstScanIsInitialProfile ? 2 : 1;
    const float z = RunsTest(ppData.data(), ppFit.data(), first, nScans, piScanOrder.data(),
                             piFitFirst.data(), piFitLast.data());
    const float h = bDlsData ? 0.0f : ResidualHistogram(ResidualRms()).deviation;
    return Format("Runs test Z (#stddev) = %.2f, Residuals Histogram H = %.1f%%", z, h);
}

std::string FloatingText(bool floated) {
    return floated ? " (floating)" : " (fix)";
}

// The short block writes the cone without "=", the convolution with it, and
// leaves out whether the transformed signal is shown.
std::string BufferAndFluorescenceLine(bool shortForm) {
    std::string line;
    const BufferSedParamsRecord& b = BufferSedParams;
    const bool byM = FitControl.bParamsAsM != 0;
    auto fl = [](bool floated) { return std::string(floated ? "(fl)" : ""); };
    if (b.bBufferMismatchOn) {
        const double signal = b.bExcessInReference ? -b.dBufferSignal : b.dBufferSignal;
        line += Format("buffer: %.3f", signal) + fl(b.bFloatBufferSignal);
        line += Format(", D=%.2f", b.dBufferDiffSample) + fl(!byM && b.bFloatDorMbSample);
        line += Format(", s=%.4f", b.dBufferSedSample) + fl(b.bFloatSedSample);
        line += Format(", Mb=%.1f", b.dBufferMbSample) + fl(byM && b.bFloatDorMbSample);
        if (b.bMeniscusMismatch || b.bOwnReferenceBuffer) {
            line += Format(", meniscus diff (s-r)=%.4f", b.dMeniscusDifference) +
                    fl(b.bFloatMeniscusDifference);
            line += Format(", conc. ratio (s/r)=%.3f", b.dRelativeConc) + fl(b.bFloatRelativeConc);
        }
        if (b.bOwnReferenceBuffer) {
            line +=
                Format(", refD=%.2f", b.dBufferDiffReference) + fl(!byM && b.bFloatDorMbReference);
            line += Format(", refs=%.4f", b.dBufferSedReference) + fl(b.bFloatSedReference);
            line +=
                Format(", refMb=%.2f", b.dBufferMbReference) + fl(byM && b.bFloatDorMbReference);
        }
    }
    const FluorescenceSignalOptionsRecord& f = FluorescenceSignalOptions;
    if (f.bExcitationShadow) {
        line += Format(shortForm ? " - excit. cone %.4f" : " - excit. cone = %.4f",
                       f.fShadowConeRadius) +
                FloatingText(f.bFitConeRadius);
    }
    if (f.bSignalDrift && f.bExpDrift) {
        line += Format(" - kbleach = %.4f 1/h", f.fExpRatePerHour) + FloatingText(f.bFitExpRate) +
                DriftBoundNote(DriftValue::ExpRate, f.fExpRatePerHour, f.bFitExpRate);
        line += Format(" - Alim = %.4f %%", f.fExpLevel * 100) + FloatingText(f.bFitExpLevel) +
                DriftBoundNote(DriftValue::ExpLevel, f.fExpLevel, f.bFitExpLevel);
    }
    if (f.bSignalDrift && f.bLinearDrift) {
        line += Format(" - drift = %.3f %%/h", f.fLinearDriftPerHour * 100) +
                FloatingText(f.bFitLinearDrift) +
                DriftBoundNote(DriftValue::LinearDrift, f.fLinearDriftPerHour, f.bFitLinearDrift);
    }
    if (f.bRadialConvolution) {
        line += Format(shortForm ? " - convolution = %.4f" : " - convolution %.4f",
                       f.fConvolutionWidth) +
                FloatingText(f.bFitConvolutionWidth);
    }
    if (f.bMagnificationGradient) {
        line += Format(" - radial mag factor = %.4f", f.fMagnificationFactor) +
                FloatingText(f.bFitMagnification);
    }
    const NonlinearDetectionStateRecord& n = NonlinearDetectionState;
    if (n.bNonlinearDetection) {
        line += Format(" - nonlin coeff = %.4f", n.fNLDPower) + FloatingText(n.bFitNLDPower) +
                Format(", nonlin baseline = %f", n.fNLDBaseline);
        if (!shortForm) {
            line += n.bShowTransformed ? " [showing transformed]" : " [showing non-transformed]";
        }
    }
    if (f.bJODepletion) {
        auto jo = [](bool floated) { return std::string(floated ? " (float)" : " (fix)"); };
        line += Format(" - JO-s = %.4f", f.fJOS) + jo(f.bFitJOS);
        line += Format(" - JO-D = %.4f", f.fJOD * 1e7f) + jo(f.bFitJOD);
        line += Format(" - JO-amp = %.4f", f.fJOAmplitude) + jo(f.bFitJOAmplitude);
        line += Format(" - JO-Ks = %.4f", std::pow(10.0f, f.fJOLog10Ks)) + jo(f.bFitJOKs);
    }
    return line;
}

std::string RmsdLine() {
    const FitControlRecord& f = FitControl;
    return Format("rmsd=%f (n=%.0f,SSR=%f)", f.fRmsd, f.fRmsdPoints,
                  f.fRmsdPoints * f.fRmsd * f.fRmsd);
}

// Light-scattering data hold log10 of lag times where scans hold radii: their
// meniscus and bottom slots give the range of lag times measured, and they
// have no bottom line of their own.
std::string MeniscusLine() {
    if (bDlsData) {
        return "measured " + LagTimesLine(InfoSlot(13), InfoSlot(14));
    }
    return Format("Meniscus = %f  ", InfoSlot(13));
}

std::string BottomLine() {
    return bDlsData ? std::string() : Format("Bottom = %f  ", InfoSlot(14));
}

std::string FitLimitsLine() {
    if (bDlsData) {
        return "fitting " + LagTimesLine(FitLeftLim, FitRightLim);
    }
    return Format("fitting %1.4f - %1.4f", FitLeftLim, FitRightLim);
}

std::string BaselineLine() {
    return Format("Baseline = %f  ", InfoSlot(15));
}

// The vbar of the solution and, with the dynamic gradient of the
// inhomogeneous solvent, the apparent (solvated) vbar of its buoyancy; the
// one the fit floats is marked. A c(M) model whose vbar follows the vbar(M)
// law shows the law. Light scattering has no buoyancy: no line.
std::string VbarLine() {
    if (bDlsData) {
        return {};
    }
    if (bModelContinuous && bModelVbarM) {
        return VbarOfMLawText();
    }
    const bool apparent = bInhomogeneousSolvent && LocalSolventParams.bDynamicGradient;
    const bool floated =
        (bInhomogeneousSolvent && FitControl.bFitVbar) || (bModelContinuous && ContiVbarFloated());
    const char* state = floated ? "floating" : "fix";
    if (apparent) {
        return Format("vbar = %.4f (fix), apparent vbar = %.4f (%s)", SolutionParams.fVbar,
                      LocalSolventParams.fBuoyancyVbar, state);
    }
    return Format("vbar = %.4f (%s)", SolutionParams.fVbar, state);
}

}  // namespace

std::string RegularizationInfoLine() {
    if (!bModelContinuous || bModelNonidealMultiple || ModelIsTwoDimensional()) {
        return {};
    }
    std::string lines[3];
    ContinuousModelLines(lines);
    return lines[0];
}

std::vector<FitInfoLine> ComposeFitInfoLines() {
    std::vector<FitInfoLine> lines;
    if (nScans < 1) {
        return lines;
    }
    std::string model[3];
    ModelLines(model);
    lines.push_back({10, FilesLine()});
    lines.push_back({30, ProgressLine()});
    lines.push_back({50, RmsdLine()});
    lines.push_back({70, model[0]});
    lines.push_back({90, model[1]});
    lines.push_back({110, model[2]});
    lines.push_back({130, MeniscusLine()});
    lines.push_back(
        {150, bModelZone ? Format("Lamella thickness = %f  ", InfoSlot(23)) : BottomLine()});
    lines.push_back({170, FitLimitsLine()});
    lines.push_back({190, BaselineLine()});
    if (bModelNonidealMultiple) {
        lines.push_back({210, NonIdealityLine()});
    } else if (bFitStartTime) {
        lines.push_back({210, Format("t0 for simulation is at %f sec", InfoSlot(24))});
    }
    lines.push_back({230, RunsTestLine()});
    lines.push_back(
        {250, bModelNonidealMultiple && bSyntheticBoundary ? SyntheticBoundaryLine() : VbarLine()});
    lines.push_back({270, BufferAndFluorescenceLine(false)});
    std::erase_if(lines, [](const FitInfoLine& line) { return line.text.empty(); });
    return lines;
}

std::vector<PlacedFitInfoLine> ComposeShortFitInfoLines(int x0, int y0) {
    std::vector<PlacedFitInfoLine> lines;
    if (nScans < 1 || bModelNonidealMultiple) {
        return lines;
    }
    std::string model[3];
    ShortModelLines(model);
    const std::string texts[] = {
        ShortFilesLine(), SimplexProgressLine(),
        RmsdLine(),       model[0],
        model[1],         model[2],
        MeniscusLine(),   BottomLine(),
        FitLimitsLine(),  BaselineLine(),
        VbarLine(),       BufferAndFluorescenceLine(true),
    };
    constexpr int kIndentedLines = 9;
    for (int i = 0; i < static_cast<int>(std::size(texts)); ++i) {
        lines.push_back({x0 + (i < kIndentedLines ? 20 : 10), y0 + 10 + 20 * i, texts[i]});
    }
    return lines;
}

void FormatFitInfoLines(platform::Canvas& dc, int x0, int y0) {
    for (const PlacedFitInfoLine& line : ComposeShortFitInfoLines(x0, y0)) {
        if (!line.text.empty()) {
            dc.textOut({line.x, line.y}, line.text);
        }
    }
}

void DisplayBestParams(TXLAWindow* window) {
    FitControlRecord& f = FitControl;
    if (f.fRmsd < f.fRmsdStart && f.fRmsd < f.fRmsdBest) {
        f.fRmsdBest = f.fRmsd;
        RefreshDuringFit(window);
    }
    if (nScans < 1) {
        return;
    }
    DrawFitInfoLines(*platform::mainWindow().clientCanvas());
}

void DrawFitInfoLines(platform::Canvas& dc) {
    const std::vector<FitInfoLine> lines = ComposeFitInfoLines();
    // The text as a fresh canvas draws it, whatever the plots drawn before
    // left set (a rotated axis font, another colour or mapping).
    platform::Font font;
    dc.save();
    dc.setMapping(platform::Mapping{});
    dc.setTextAlign(platform::AlignLeft | platform::AlignTop);
    dc.setTextColor(platform::rgb(0, 0, 0));
    dc.setBackgroundColor(platform::rgb(255, 255, 255));
    dc.setTransparentBackground(false);
    dc.setRasterOp(platform::RasterOp::Copy);
    // The lines end above the data plot's x axis, whose tick labels lie below
    // it. In a low window (a laptop's screen, the distribution plot below the
    // data) they close up and their font shrinks to fit; else they stand at
    // their own rows.
    constexpr int kAxisClearance = 4;
    constexpr int kSmallestFont = 10;
    const CWINPlot* plot = CurrentPlots.pDataPlot.get();
    const int axis =
        plot ? static_cast<int>(static_cast<float>(plot->nBottom) *
                                static_cast<float>(dc.deviceSize().cy) / PlotLogicalHeight)
             : 0;
    const int room = axis - kAxisClearance;
    const bool crowded = plot && !lines.empty() && lines.back().y + font.height > room;
    int pitch = 0;
    if (crowded) {
        const int top = lines.front().y;
        pitch = std::max((room - top) / static_cast<int>(lines.size()), kSmallestFont + 1);
        font.height = std::clamp(pitch - 2, kSmallestFont, font.height);
    }
    dc.setFont(font);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int y = crowded ? lines.front().y + static_cast<int>(i) * pitch : lines[i].y;
        dc.textOut({kTextLeft, y}, lines[i].text);
    }
    dc.restore();
}

void DisplayFitProgress(TXLAWindow* window) {
    DisplayBestParams(window);
}

void RedrawAfterFit(TXLAWindow* window) {
    const CurrentPlotsRecord& plots = CurrentPlots;
    if (!plots.pDataPlot) {
        return;
    }
    DisplayBestParams(window);
    platform::Window& w = platform::mainWindow();
    std::unique_ptr<platform::Canvas> dc = w.clientCanvas();
    platform::Mapping mapping;
    mapping.mode = platform::MapMode::Anisotropic;
    mapping.windowExt = {static_cast<int>(std::floor(PlotAspectFactor * 1000)), 1000};
    mapping.viewportExt = w.clientSize();
    dc->setMapping(mapping);
    auto play = [&dc](const PlotMetafile& picture) {
        if (picture) {
            dc->play(*picture, PlotLogicalExtent());
        }
    };
    for (int position = 1; position <= nScans; ++position) {
        const int k = piScanOrder[position];
        if (k < static_cast<int>(ppFitCurves.size()) && ppFitCurves[k]) {
            play(FitCurveMetafile(*plots.pDataPlot, *ppFitCurves[k], ScanColor(position)));
        }
    }
    if (plots.bShowResiduals) {
        UpdateResiduals(true);
        play(ResidualPlotMetafile());
        if (bShowResidualsHistogram) {
            UpdateResidualHistogram();
            play(HistogramPlotMetafile());
        }
    }
}
