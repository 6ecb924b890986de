/*
 * Builds the texts and files that a series of fits leaves behind for each data set: integrals over
 * the ranges, summary lines, the distribution and the error file. SerialSetNamesOf derives the
 * names from the first scan's path, and the two writers at the end take their paths from them. The
 * text functions only return strings and pair ranges with results by position, stopping at the
 * shorter list. The writers use shared state: the current distribution curve, fContiFf0, the fit's
 * error code and a note that is used up when it is written.
 */
#include "fitting/serial_fit.h"

#include <cstdio>

#include "data/data_set.h"
#include "data/file_list.h"
#include "data/scan_file.h"
#include "data/time_stamp_files.h"
#include "fitting/fitted_drift_values.h"
#include "numerics/ccurve.h"
#include "numerics/hydrodynamics.h"
#include "numerics/write_failure.h"
#include "plot/distribution_plot.h"
#include "state/continuous_model_settings.h"
#include "state/fluorescence_options.h"
#include "state/serial_fit.h"

namespace {

// The position is the error code less 1, so the order must not change, and a new text also needs
// the upper bound in SerialFitErrorText raised.
constexpr const char* kErrorTexts[] = {
    "max #iteration exceeded in NNLS",
    "matrix not positive definite in NNLS",
    "problem in regularization, cannot reach chi-square increase",
    "Maximum number of iterations exceeded in zbrent",
    "too many iterations finding root",
    "problem with regularization, caught at P = ?",
    "could not create MC directory",
    "too many iterations finding root",
    "zero differential in mlcof",
    "Nelder-Mead not converged",
};

// The detector's limit of the loaded data; 0 where none applies.
float SaturationLimit() {
    if (bInterferenceData) {
        return 0;
    }
    if (bAbsorbanceData && !bFluorescenceData) {
        return 1.8f;
    }
    return 3900;
}

}  // namespace

// Code 1 gives the first text and 10 gives "Nelder-Mead not converged"; 0, negative codes and 11
// upward give the invalid-code text.
std::string SerialFitErrorText(int code) {
    if (code >= 1 && code <= 10) {
        return kErrorTexts[code - 1];
    }
    return "error occured (invalid error code)";
}

// Tests one point per scan, the first with a radius strictly between 6.9 and 7.0, and stops at the
// first scan above the limit. Scans without a point there do not count, and a value equal to the
// limit is not maxed out.
bool IsSignalMaxedOut() {
    const float limit = SaturationLimit();
    if (nScans < 1 || limit == 0) {
        return false;
    }
    for (int i = 1; i <= nScans; ++i) {
        for (int j = 1; j <= pnPoints[i]; ++j) {
            if (ppRadius[i][j] > 6.9f && ppRadius[i][j] < 7.0f) {
                if (ppData[i][j] > limit) {
                    return true;
                }
                break;
            }
        }
    }
    return false;
}

SerialSetNames SerialSetNamesOf(const std::string& firstScanPath, const std::string& tag) {
    SerialSetNames names;
    names.tag = tag;
    names.folder = FolderOfPath(firstScanPath);
    names.ext = ExtensionOfName(NameOfPath(firstScanPath));
    names.extUnderscore = names.ext;
    // Replaces the first character, so ".ra1" becomes "_ra1"; an empty extension has no character
    // to replace and stays empty.
    if (!names.extUnderscore.empty()) {
        names.extUnderscore[0] = '_';
    }
    return names;
}

// The column order of each format has to match its header: 5 values per range in one dimension, 13
// in two.
std::string CellSeriesIntegralsText(const std::vector<SerialRange>& ranges,
                                    const std::vector<SerialRangeResult>& results,
                                    bool twoDimensional) {
    std::string text;
    if (!twoDimensional) {
        text = "smin, smax, c, sw, ctot\n";
        for (std::size_t k = 0; k < ranges.size() && k < results.size(); ++k) {
            const SerialRange& r = ranges[k];
            const SerialRangeResult& v = results[k];
            text += FormatText("%e %e %e %e %e\n", r.sMin, r.sMax, v.c, v.sw, v.ctot);
        }
        return text;
    }
    text =
        "smin, smax, fmin, fmax, c, sw, fw, ctot, Mw, Mz, second central moment of Mz, R, "
        "second central moment R\n";
    for (std::size_t k = 0; k < ranges.size() && k < results.size(); ++k) {
        const SerialRange& r = ranges[k];
        const SerialRangeResult& v = results[k];
        text += FormatText("%e %e %e %e %e %e %e %e %e %e %e %e %e\n", r.sMin, r.sMax, r.fMin,
                           r.fMax, v.c, v.sw, v.fw, v.ctot, v.Mw, v.Mz, v.sdMz, v.R, v.sdR);
    }
    return text;
}

std::string MonteCarloIntegralsText(const std::vector<SerialRange>& ranges,
                                    const std::vector<std::vector<float>>& stats) {
    std::string text = "smin\tsmax\tsavg\tsstd\tslow\tsup\tcavg\tcstd\tclow\tcup (P = 0.68)\n";
    for (std::size_t k = 0; k < ranges.size() && k < stats.size(); ++k) {
        const std::vector<float>& s = stats[k];
        // Each row needs eight statistics, four for s and then four for c; a range with fewer is
        // left out and the following ones keep their own limits.
        if (s.size() < 8) {
            continue;
        }
        text += FormatText("%e\t%e\t%e\t%e\t%e\t%e\t%e\t%e\t%e\t%e\n", ranges[k].sMin,
                           ranges[k].sMax, s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7]);
    }
    return text;
}

std::string ListSeriesIntegralsText(const std::vector<SerialRange>& ranges,
                                    const std::vector<SerialRangeResult>& results, float rmsd) {
    std::string text = kListSeriesHeader;
    for (std::size_t k = 0; k < ranges.size() && k < results.size(); ++k) {
        const SerialRange& r = ranges[k];
        const SerialRangeResult& v = results[k];
        // The last column is the rmsd as a percentage of the total: 0.005 with ctot = 0.5 prints
        // 1.00. The rmsd belongs to the whole fit and is repeated for every range.
        text += FormatText("%.3f %.3f  %f %f %.3f %.0f %f %.2f\n", r.sMin, r.sMax, v.c, v.ctot,
                           v.sw, CalculateM(v.sw), rmsd, 100 * rmsd / v.ctot);
    }
    return text;
}

std::string ListSeriesRangeLine(const SerialRange& range, const SerialRangeResult& result,
                                float rmsd) {
    return FormatText(
        "          %.3f - %.3f: c=%f (ctot = %f) sw=%.3f , Mapp=%.0f , rmsd = %f (rmsd/ctot = "
        "%.2f%%)                 \n",
        range.sMin, range.sMax, result.c, result.ctot, result.sw, CalculateM(result.sw), rmsd,
        100 * rmsd / result.ctot);
}

std::string ListSeriesSummaryEntry(int number, const std::string& list,
                                   const std::vector<SerialRange>& ranges,
                                   const std::vector<SerialRangeResult>& results, float rmsd) {
    // The heading has no line break, so the first range, or "no integrations", continues on the
    // same line.
    std::string text = FormatText("#%d - %s: ", number, list.c_str());
    if (ranges.empty()) {
        return text + "no integrations\n";
    }
    for (std::size_t k = 0; k < ranges.size() && k < results.size(); ++k) {
        text += ListSeriesRangeLine(ranges[k], results[k], rmsd);
    }
    return text;
}

std::string IdSwEntry(const std::string& list, const std::vector<SerialRangeResult>& results) {
    std::string text = list + " ";
    // Three values per range on a single line for each list: c, sw and the mass from sw.
    for (const SerialRangeResult& v : results) {
        text += FormatText(" %f  %f %f", v.c, v.sw, CalculateM(v.sw));
    }
    return text + "\n";
}

std::string MaxedOutSummaryEntry(const std::string& list) {
    return list + "\nsignal maxed out\n";
}

// Writes three zeros per range in place of c, sw and mass, so the line keeps the columns of
// IdSwEntry: 2 ranges give 6 zeros.
std::string MaxedOutIdSwEntry(const std::string& list, std::size_t ranges) {
    std::string text = list;
    for (std::size_t k = 0; k < ranges; ++k) {
        text += " 0 0 0";
    }
    return text + "\n";
}

std::string FluorescenceOptionsSummaryLine() {
    const FluorescenceSignalOptionsRecord& f = FluorescenceSignalOptions;
    // A drift kind counts only while the drift option as a whole is on; its own flag may still be
    // set when the option is off.
    const bool exponential = f.bSignalDrift && f.bExpDrift;
    const bool linear = f.bSignalDrift && f.bLinearDrift;
    if (!f.bRadialConvolution && !f.bExcitationShadow && !exponential && !linear &&
        !f.bMagnificationGradient) {
        return {};
    }
    std::string line = "\t\t\t";
    if (f.bRadialConvolution) {
        line += FormatText("convol = %.3f |", f.fConvolutionWidth);
    }
    if (f.bExcitationShadow) {
        line += FormatText("shadow = %.3f |", f.fShadowConeRadius);
    }
    // Drift values are listed only when they were fitted. The level and the linear drift are
    // fractions shown as percentages, so 0.05 prints as 5.0000 %, while the bound note gets the
    // unscaled value.
    if (exponential && f.bFitExpRate) {
        line += FormatText(" - kbleach = %.4f 1/h (floating)", f.fExpRatePerHour) +
                DriftBoundNote(DriftValue::ExpRate, f.fExpRatePerHour, true);
    }
    if (exponential && f.bFitExpLevel) {
        line += FormatText(" - Alim = %.4f %% (floating)", 100 * f.fExpLevel) +
                DriftBoundNote(DriftValue::ExpLevel, f.fExpLevel, true);
    }
    if (linear && f.bFitLinearDrift) {
        line += FormatText(" - drift = %.3f %%/h (floating)", 100 * f.fLinearDriftPerHour) +
                DriftBoundNote(DriftValue::LinearDrift, f.fLinearDriftPerHour, true);
    }
    if (f.bMagnificationGradient) {
        line += FormatText("gradient = %.3f", f.fMagnificationFactor);
    }
    return line + "\t\t\t\n";
}

// The second file is not tried when the first fails. NotWritten can therefore also mean that the
// distribution was written and only the ff0 file was not.
SerialDistributionFiles WriteSerialDistributionFiles(const SerialSetNames& names) {
    if (!pContiDistCurve) {
        return SerialDistributionFiles::NoDistribution;
    }
    const CCurve& curve = *pContiDistCurve;
    const bool distribution = WriteFileWhole(names.Path("distribution"), [&curve](std::FILE* f) {
        for (std::uint32_t k = 0; k < curve.Count(); ++k) {
            std::fprintf(f, "%e ", double(curve.X()->At(k)));
            std::fprintf(f, "%e\n", double(curve.Y()->At(k)));
        }
    });
    // The frictional ratio would fail alike: the first failure is said once.
    if (!distribution ||
        !WriteFileWhole(names.Path("ff0"), FormatText("%e \n", double(fContiFf0)))) {
        return SerialDistributionFiles::NotWritten;
    }
    return SerialDistributionFiles::Written;
}

// Text for the current set's error file, held until WriteSerialErrorFile consumes it.
std::string szSerialSetNote;

// Writes nothing when there is neither a note nor an error code above 0. With both, the note comes
// first and the error text follows on a new line.
void WriteSerialErrorFile(const SerialSetNames& names) {
    if (iFitErrorCode <= 0 && szSerialSetNote.empty()) {
        return;
    }
    std::string text = szSerialSetNote;
    if (iFitErrorCode > 0) {
        text += (text.empty() ? "" : "\n") + SerialFitErrorText(iFitErrorCode);
    }
    // Cleared before writing, so the note cannot reach the next set's file even when this write
    // fails.
    szSerialSetNote.clear();
    WriteFileWhole(names.ErrorPath(), text);
}
