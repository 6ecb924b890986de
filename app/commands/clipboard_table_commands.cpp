// The Copy commands that put numbers of the current analysis on the
// clipboard as tables: the scans, the fitted curves, the residuals, the two
// systematic noise components, the distribution and the prior; and the copy
// of the distribution plot's picture. Each command says why when what it
// copies is missing; after a copy the ok sound says it worked,
// the error sound and a box that the clipboard would not open.
#include <vector>

#include "app/commands/cannot_act.h"
#include "app/window/clipboard_columns.h"
#include "app/window/txla_window.h"
#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/scan_file.h"
#include "distributions/distribution_abscissa.h"
#include "distributions/distribution_state.h"
#include "distributions/grid_arrays.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "plot/distribution_plot.h"
#include "state/continuous_model_settings.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"

namespace {

// Fitting limits of 0 mean none are set: the tables use meniscus to bottom.
void FitLimitsOrMeniscusToBottom() {
    if (FitLeftLim == 0 || FitRightLim == 0) {
        FitLeftLim = Meniscus.fValue;
        FitRightLim = Bottom.fValue;
        ApplyLeftFitLimit();
        ApplyRightFitLimit();
    }
}

bool DistributionModelSelected() {
    return bModelContinuous || bModelVanHoldeWeischet;
}

// The scans' columns of one array (ppData, ppFit or ppResiduals), in time
// order. Interference scans share scan 1's radial grid: one radius column and
// one column per scan over scan 1's points inside the fitting limits, a
// shorter scan's missing points as empty cells. Other scans give a radius and
// a value column each over their own range, which for the residuals ends one
// point early.
bool CopyScanColumns(const std::vector<float*>& values, bool residuals) {
    if (bInterferenceData) {
        return CopyColumnsToClipboard(ppRadius[1], values.data(), piFitFirst[1], piFitLast[1],
                                      nScans, piScanOrder.data(), pnPoints.data());
    }
    std::vector<int> last(piFitLast.begin(), piFitLast.end());
    if (residuals) {
        for (int s = 1; s <= nScans; ++s) {
            --last[s];
        }
    }
    return CopyPairColumnsToClipboard(ppRadius.data(), values.data(), piFitFirst.data(),
                                      last.data(), nScans, piScanOrder.data());
}

void CopyScanTable(const std::vector<float*>& values, bool residuals) {
    FitLimitsOrMeniscusToBottom();
    const bool taken = CopyScanColumns(values, residuals);
    if (!residuals || !taken) {
        ReportClipboardCopy(taken);
    }
}

bool AskClipboardQuestion(const char* question) {
    return platform::messageBox(question, "Copy Distribution", {platform::Buttons::YesNo}) ==
           platform::IdYes;
}

// The distribution's value column over its abscissa; with both
// regularizations shown the user picks one, or none.
void CopyOneDimensionalDistribution() {
    const float* values = ContiArrays[1];
    if (bRegShowBoth && !AskClipboardQuestion("Max Ent distribution?")) {
        if (!AskClipboardQuestion("Tikhonov distribution?")) {
            return;
        }
        values = ContiArrays[2];
    }
    const float* abscissa = DistributionAbscissa();
    if (!values || !abscissa) {
        return;
    }
    const float* columns[] = {nullptr, values};
    ReportClipboardCopy(CopyColumnsToClipboard(abscissa, columns, 1, nKernelComponents, 1));
}

// The c(s,ff0) models: the two-dimensional grid (s, M, f/f0, D, Stokes
// radius, value per point) or the distribution over s.
void CopyTwoDimensionalDistribution() {
    if (AskClipboardQuestion("2d distributions?")) {
        if (!p2DS || n2DComponents < 1 || n2DComponents > n2DArrayPoints) {
            return;
        }
        const float* columns[] = {nullptr, p2DMass, p2DFf0, p2DD, p2DRh, p2DValues};
        ReportClipboardCopy(CopyColumnsToClipboard(p2DS, columns, 1, n2DComponents, 5));
        return;
    }
    const float* columns[] = {nullptr, ContiArrays[1]};
    ReportClipboardCopy(CopyColumnsToClipboard(ContiArrays[0], columns, 1, nKernelComponents, 1));
}

}  // namespace

void TXLAWindow::CmCopyDataTable() {
    CopyScanTable(ppData, false);
}

void TXLAWindow::CmCopyFitDataTable() {
    CopyScanTable(ppFit, false);
}

void TXLAWindow::CmCopyResidualsTable() {
    CopyScanTable(ppResiduals, true);
}

void TXLAWindow::CmCopyRiNoiseTable() {
    FitLimitsOrMeniscusToBottom();
    if (!bFitRINoise || !pRINoise) {
        SayCannotAct("Copy RI Noise Table", kNoRiNoise);
        return;
    }
    std::vector<float> time(nScans + 1), noise(nScans + 1);
    for (int p = 1; p <= nScans; ++p) {
        const int s = piScanOrder[p];
        time[p] = static_cast<float>(pScanHeaders[s].dTime);
        noise[p] = pRINoise[s];
    }
    const float* columns[] = {nullptr, noise.data()};
    ReportClipboardCopy(CopyColumnsToClipboard(time.data(), columns, 1, nScans, 1));
}

void TXLAWindow::CmCopyTiNoiseTable() {
    FitLimitsOrMeniscusToBottom();
    if (!FitControl.bFitTINoise || nGridPoints < 1 || !pTINoise) {
        SayCannotAct("Copy TI Noise Table", kNoTiNoise);
        return;
    }
    const float* columns[] = {nullptr, pTINoise};
    ReportClipboardCopy(
        CopyColumnsToClipboard(pGridRadius, columns, iGridFitFirst, iGridFitLast, 1));
}

void TXLAWindow::CmCopyDistribution() {
    FitLimitsOrMeniscusToBottom();
    if (!DistributionModelSelected() || !ContiArrays[0] || !ContiArrays[1] ||
        nKernelComponents < 1 || nKernelComponents > nGridArrayPoints) {
        SayCannotAct("Copy Distribution", kNoDistribution);
        return;
    }
    if (ModelIsTwoDimensional()) {
        CopyTwoDimensionalDistribution();
    } else {
        CopyOneDimensionalDistribution();
    }
}

void TXLAWindow::CmCopyPriorKnowledgeTable() {
    FitLimitsOrMeniscusToBottom();
    if (!DistributionModelSelected() || !bPriorEnabled || !pMaxEntPriorX || !pMaxEntPrior ||
        nKernelComponents < 1 || nKernelComponents > nGridArrayPoints) {
        SayCannotAct("Copy Prior Knowledge Table",
                     "no prior knowledge is in use: load one with Use Prior Probabilities and Run "
                     "or Fit a continuous model first");
        return;
    }
    std::vector<float> x(nKernelComponents + 1), prior(nKernelComponents + 1);
    for (int k = 1; k <= nKernelComponents; ++k) {
        x[k] = static_cast<float>(pMaxEntPriorX[k]);
        prior[k] = static_cast<float>(pMaxEntPrior[k]);
    }
    const float* columns[] = {nullptr, prior.data()};
    ReportClipboardCopy(CopyColumnsToClipboard(x.data(), columns, 1, nKernelComponents, 1));
}

void TXLAWindow::CmCopyDistributionPlot() {
    if (!DistributionModelSelected() || !pContiDistPlot || !pContiDistPlot->hMetafile) {
        SayCannotAct("Copy Distribution Plot", kNoDistribution);
        return;
    }
    ReportClipboardCopy(platform::clipboardPicture(*pContiDistPlot->hMetafile));
}
