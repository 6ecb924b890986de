/*
 * Builds the report text of a fit from the global model and fit state, which it only reads. The
 * components come first, then the concentrations, then one block for the measured and fitted
 * range, radial for scans or in lag times for light scattering, and last the rmsd and any
 * regularization line. The report form alters only some line ends and the wording of the
 * time-independent baseline note.
 */
#include "fitting/fit_report.h"

#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/time_stamp_files.h"
#include "fitting/conti_param_lines.h"
#include "fitting/fit_info_text.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"

namespace {

// Component i reads slot 9 + i - 1, so component 1 is at slot 9 and component 3 at slot 11.
constexpr int kFirstConcentrationSlot = 9;

const char* FloatedText(bool floated, const char* yes, const char* no) {
    return floated ? yes : no;
}

// A species' M, D or, for the Stokes-radius model of light-scattering data,
// its radius.
std::string SpeciesValueLine(float value) {
    // Tested first, so a molar mass is reported as M even when the Stokes-radius model is
    // selected.
    if (FitControl.bParamsAsM) {
        return FormatText("M\t=\t%f g/Mol", double(value));
    }
    if (bDlsData && bModelDlsStokesRadii) {
        return FormatText("Rh\t=\t%.3f nm", double(value));
    }
    return FormatText("D\t=\t%.3f *10^-7 cm^2/sec", double(value));
}

// Scans: the meniscus, the bottom and the baseline, and the radii fitted.
std::string RadialLines(bool file) {
    std::string text = FormatText("\n\nmeniscus at \t%1.4f cm", double(Meniscus.fValue));
    text += FloatedText(Meniscus.bFloated, "\t\t(floated)\n", "\t\t(fixed)\n");
    text += FormatText("bottom at \t%1.4f cm", double(Bottom.fValue));
    text += FloatedText(Bottom.bFloated, "\t\t(floated)\n", "\t\t(fixed)\n\n");
    text += FormatText("baseline at \t%1.5f OD", double(Baseline.fValue));
    // A linear baseline counts as floated even when the baseline's own flag is off.
    text += FloatedText(Baseline.bFloated || bLinearBaseline, "\t\t(floated)\n", "\t\t(fixed)\n");
    if (FitControl.bFitTINoise) {
        text += file ? "\t\t(time independently fitted)" : "\t\ttime independent baseline fitted\n";
    }
    text +=
        FormatText("\nfitted from %1.4f to %1.4f cm\n", double(FitLeftLim), double(FitRightLim));
    text += bExpInitialDist ? "with experimental initial distribution"
                            : "with constant initial distribution";
    text += FormatText("\nsimulation start time %f sec", double(fStartTime));
    text += FloatedText(bFitStartTime, "\t\t(floated)\n", "\t\t(fixed)\n");
    return text;
}

// Light-scattering records: their abscissa holds log10 of the lag time where
// scans hold radii, and a correlation decay has no sedimentation.
std::string LagTimeLines() {
    // Meniscus and Bottom serve here as the two ends of the measured lag-time range.
    std::string text = "\n\nmeasured " + LagTimesLine(Meniscus.fValue, Bottom.fValue) + "\n";
    text += FormatText("baseline at \t%1.5f", double(Baseline.fValue));
    text += FloatedText(Baseline.bFloated || bLinearBaseline, "\t\t(floated)\n", "\t\t(fixed)\n");
    text += "\nfitted " + LagTimesLine(FitLeftLim, FitRightLim) + "\n";
    return text;
}

}  // namespace

std::string FitReportText(FitReportForm form) {
    const bool file = form == FitReportForm::File;
    const DiscreteSpeciesRecord& species = DiscreteSpecies;
    std::string text;
    for (int i = 1; i <= DiscreteSpeciesRecord::kSpecies; ++i) {
        if (!species.pPresent[i]) {
            continue;
        }
        text += FormatText("\n\ncomponent %d included:\n", i);
        text += SpeciesValueLine(species.pMOrD[i]);
        // No s line for light scattering; the missing line end does no harm, because whatever
        // follows opens with its own line breaks.
        if (bDlsData) {
            text += FloatedText(species.pMOrDFloated[i], "\t(floated)", "\t(fixed)");
            continue;
        }
        text += FloatedText(species.pMOrDFloated[i], "\t(floated)\n", "\t(fixed)\n");
        text += FormatText("s\t=\t%.3f S", double(species.pS[i]));
        text += file ? FloatedText(species.pSFloated[i], "\t\t\t(floated)\n", "\t\t\t(fixed)\n")
                     : FloatedText(species.pSFloated[i], "\t\t\t(floated)", "\t\t\t(fixed)");
    }
    text += "\n\nconcentrations = ";
    // Absent components are skipped without a placeholder: with only 1 and 3 present, the second
    // figure printed is that of component 3.
    for (int i = 1; i <= DiscreteSpeciesRecord::kSpecies; ++i) {
        if (species.pPresent[i]) {
            text +=
                FormatText("%.3f | ", double(ModelParams.pValue[kFirstConcentrationSlot + i - 1]));
        }
    }
    text += "(first is total, next are fractions)";
    text += bDlsData ? LagTimeLines() : RadialLines(file);
    const float rmsd = FitControl.fRmsd;
    const float points = FitControl.fRmsdPoints;
    // The sum of squared residuals is recovered from the rmsd as n * rmsd^2: 1000 points at an
    // rmsd of 0.01 give 0.1.
    text += FormatText("\nrmsd=%f (n=%.0f,SSR=%f)\n", double(rmsd), double(points),
                       double(points * rmsd * rmsd));
    // A distribution's report names its regularization and the confidence
    // level its solution holds.
    const std::string regularization = RegularizationInfoLine();
    // The line is empty for models without regularization, and the test keeps a stray blank line
    // out of their reports.
    if (!regularization.empty()) {
        text += regularization + "\n";
    }
    return text;
}
