// "Prior Knowledge of Discrete Species" (633): the peaks of the current
// distribution taken as discrete species. Each peak that stands clear of its
// neighbours becomes a two-point peak at its weight-average s in a prior that
// is low everywhere else; the analysis runs once with that prior and the
// signal of each species goes to "DiscInts.dat". Called from the prior
// dialog it only fills the dialog's peak table.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/commands/cannot_act.h"
#include "app/commands/prior_commands.h"
#include "app/window/txla_window.h"
#include "data/file_list.h"
#include "data/time_stamp_files.h"
#include "distributions/delta_peak.h"
#include "distributions/distribution_integration.h"
#include "distributions/distribution_state.h"
#include "distributions/grid_arrays.h"
#include "distributions/peak_extent.h"
#include "distributions/prior_settings.h"
#include "numerics/error_box.h"
#include "numerics/write_failure.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "plot/distribution_plot.h"
#include "state/model_flags.h"
#include "state/preference_settings.h"

namespace {

constexpr double kPriorFloor = 0.001;
constexpr float kDiscreteSpeciesPriorPeakTolerance = 0.9f;
// A peak must fall to half its height at both ends and hold more than this
// share of the signal.
constexpr float kEndRatio = 0.5f;
constexpr float kLeastFraction = 0.01f;
constexpr const char* kReportName = "DiscInts.dat";
constexpr const char* kCommand = "Prior Knowledge of Discrete Species";

bool SuitableModel() {
    return pContiDistPlot && pContiDistCurve && ContiArrays[0] && ContiArrays[1] &&
           bModelContinuous && !bModelVanHoldeWeischet && !bModelLsGStar && !bModelHybrid &&
           !bModelLsgStarPlusDiscrete && !bModelElectroLsgV && !bModelZoneLsgStar;
}

void SetPeak(int k, double location, double width, double amplitude) {
    pPriorPeakLocation[k] = location;
    pPriorPeakWidth[k] = width;
    pPriorPeakAmplitude[k] = amplitude;
}

void ClearFirstPeak() {
    SetPeak(1, 0, -1, 0);
}

// A prior acts only in maximum entropy: the regularization follows the marks.
void SwitchToMaxEnt() {
    bRegTikhonov = bRegShowBoth = 0;
    bRegMaxEnt = 1;
    platform::Window& frame = platform::mainWindow();
    frame.checkItem(529, true);
    frame.checkItem(295, true);
    frame.checkItem(294, false);
    frame.checkItem(642, false);
}

// The report over the distribution the run left.
std::string Report(const std::vector<SpeciesWindow>& windows) {
    const int n = std::min(nKernelComponents, nGridArrayPoints);
    const float* g = ContiArrays[0];
    float total = 0, swTotal = 0, whole = 0;
    if (g != nullptr && ContiArrays[1] != nullptr && n >= 3) {
        IntegrateDistribution(g[2], g[n - 1], &total, &swTotal, &whole);
    }
    std::string text;
    double sum = 0, moment = 0;
    for (std::size_t k = 0; k < windows.size(); ++k) {
        float c = 0, sw = 0, all = 0;
        if (total != 0) {
            IntegrateDistribution(windows[k].lo, windows[k].hi, &c, &sw, &all);
        }
        sum += c;
        moment += double(c) * sw;
        const double share = total != 0 ? 100.0 * c / total : 0.0;
        text += FormatText("peak #%d: from %.2f - %.2fS, sw = %.3f, signal = %.3f (%.2f%%)\n",
                           int(k + 1), windows[k].lo, windows[k].hi, sw, c, share);
    }
    const double rest = total - sum;
    const double restShare = total != 0 ? 100.0 * rest / total : 0.0;
    const double restSw = rest > 0 ? (double(total) * swTotal - moment) / rest : 0.0;
    text += FormatText("\nOTHER MATERIAL:  %.2f%% (sw=%.2f)", restShare, restSw);
    return text;
}

void WriteReport(const std::string& text) {
    const std::string path = WithTrailingSeparator(CurrentFolder()) + kReportName;
    const platform::WriteResult written = platform::replaceFileWhole(path, text);
    if (!written.ok) {
        SayWriteFailed("Could Not Open DiscInts.dat File in " + CurrentFolder(), "Error", written,
                       platform::Icon::Information);
        return;
    }
    if (!platform::openTextFile(path)) {
        platform::messageBox("no text viewer could be started for " + path, "DiscInts.dat");
    }
}

}  // namespace

std::optional<std::vector<SpeciesWindow>> LayPeakPrior(bool toDialog) {
    if (!SuitableModel()) {
        if (toDialog) {
            ClearFirstPeak();
        }
        return std::nullopt;
    }
    const int n = std::min(nKernelComponents, nGridArrayPoints);
    AllocImportedPrior(n);
    nDialogPeaks = 0;
    float xs[nPriorPeaks + 1]{};
    float ys[nPriorPeaks + 1]{};
    int indices[nPriorPeaks + 1]{};
    const int peaks = pContiDistCurve->FindPeaks(xs, ys, indices, nPriorPeaks, 2);
    if (peaks < 1 || n < 4) {
        AllocImportedPrior(0);
        bPriorFromPeaks = 0;
        if (toDialog) {
            ClearFirstPeak();
        }
        return std::nullopt;
    }
    bPriorFromPeaks = 1;
    bPeakPriorOneRun = 0;
    bPriorEnabled = 1;
    const float* g = ContiArrays[0];
    const float* y = ContiArrays[1];
    for (int i = 1; i <= n; ++i) {
        pImportedPriorAbscissa[i] = g[i];
        pImportedPriorValues[i] = kPriorFloor;
    }
    std::vector<SpeciesWindow> windows;
    int accepted = 0;
    for (int k = 1; k <= peaks; ++k) {
        const int i = indices[k];
        const PeakExtent e = FindPeakExtent(i, kDiscreteSpeciesPriorPeakTolerance);
        // A point the walk cannot use as a peak has no ends to test.
        if (e.iLeft == 0 || !(y[e.iLeft] <= kEndRatio * y[i] && y[e.iRight] <= kEndRatio * y[i] &&
                              e.fraction > kLeastFraction)) {
            continue;
        }
        ++accepted;
        SetPeak(accepted, e.sw, 0, e.area);
        if (accepted < nPriorPeaks) {
            SetPeak(accepted + 1, 0, -1, 0);
        }
        if (toDialog) {
            nDialogPeaks = accepted;
            continue;
        }
        for (int b = e.iLeft; b <= n - 2; ++b) {
            if (g[b] <= e.sw && e.sw < g[b + 1]) {
                if (b > 1) {
                    windows.push_back({g[b - 1], g[b + 2]});
                    const DeltaPeakValues v =
                        TwoPointPeak(g[b - 1], g[b], g[b + 1], g[b + 2], e.sw, e.area);
                    pImportedPriorValues[b] = v.first;
                    pImportedPriorValues[b + 1] = v.second;
                }
                break;
            }
        }
    }
    return windows;
}

void TXLAWindow::CmPriorKnowledgeDiscreteSpecies() {
    const bool toDialog = bPriorPeaksToDialog != 0;
    // From the menu the command says why it lays no prior; for the prior
    // dialog an empty peak table says it.
    if (!toDialog && !SuitableModel()) {
        SayCannotAct(kCommand,
                     "discrete species are taken from the peaks of a c(s)-type distribution only, "
                     "not of the van Holde-Weischet, ls-g* or hybrid analyses: choose c(s) and "
                     "Run first");
        return;
    }
    const std::optional<std::vector<SpeciesWindow>> windows = LayPeakPrior(toDialog);
    if (!windows) {
        if (!toDialog) {
            SayCannotAct(kCommand, "the distribution has no peak to take as a discrete species");
        }
        return;
    }
    if (ModelIsTwoDimensional()) {
        AskFf0PriorGaussians();
    }
    SwitchToMaxEnt();
    if (toDialog) {
        return;
    }
    CmRun();
    bPriorEnabled = 0;
    bPeakPriorOneRun = 1;
    WriteReport(Report(*windows));
}
