// The main window's commands of the M* display: entering it (896), the three
// clipboard copies of one scan's columns (918-920); Esc leaves it
// (app/plot_input/plot_keyboard.cpp).
#include <cmath>
#include <vector>

#include "app/window/clipboard_columns.h"
#include "app/window/menu_changes.h"
#include "app/window/mstar_window.h"
#include "app/window/txla_window.h"
#include "data/data_set.h"
#include "equilibrium/mstar_display.h"
#include "equilibrium/mstar_state.h"
#include "numerics/number_prompts.h"
#include "platform/ui.h"
#include "platform/window.h"

namespace {

// The scan whose columns are copied: the only one, or the one the user
// names; 0 when the answer is cancelled or names no scan.
int ChooseScan(const char* caption) {
    // A single scan needs no question. Scan numbers count from 1, which leaves 0 free to tell the
    // callers that nothing was chosen.
    if (nScans == 1) {
        return 1;
    }
    const NumberField field{.name = "the data set", .low = 1, .high = double(nScans)};
    int scan = 1;
    if (!EnterCheckedCount(&platform::mainWindow(), field, &scan, 1, "which data set?", caption)) {
        return 0;
    }
    return scan;
}

// Puts x against y over the 1-based points first..last (kept inside the
// arrays) on the clipboard and tells the user to paste it; a pair without
// points is neither placed nor announced.
void CopyPair(const std::vector<float>& x, const std::vector<float>& y, int first, int last,
              const char* message, const char* caption) {
    first = std::max(first, 1);
    // Index 0 holds no point, so the last usable index is size - 1: with 201 x values, 101 y
    // values and last = 150, the copy ends at 100. The cast comes before the subtraction so that
    // an empty array gives -1 and ends in the return below instead of wrapping around.
    last = std::min({last, static_cast<int>(x.size()) - 1, static_cast<int>(y.size()) - 1});
    if (last < first) {
        return;
    }
    // The column list counts from 1 like the points, so slot 0 stays null and the one y column
    // sits in slot 1.
    const float* columns[] = {nullptr, y.data()};
    CopyColumnsToClipboard(x.data(), columns, first, last, 1);
    platform::messageBox(message, caption);
}

// The copies work while the display is shown and its arrays exist.
bool CopiesPossible() {
    // Per-scan arrays have an unused entry 0, so 3 scans need 4 entries. The commands index the
    // other per-scan arrays on the strength of this one check, so those must be sized together
    // with this one.
    return nScans > 0 && MstarDisplayShown() &&
           static_cast<int>(pnMstarPoints.size()) == nScans + 1;
}

}  // namespace

void TXLAWindow::CmTransformEquilibriumMStar() {
    EnterMstarDisplay(*this);
}

// Places two pairs one after the other. The second replaces the first on the clipboard, so the
// message box between them is the user's chance to paste.
void TXLAWindow::CmCopyMstarData() {
    constexpr const char* kCaption = "COPY M* DATA";
    if (!CopiesPossible()) {
        return;
    }
    const int i = ChooseScan(kCaption);
    if (i == 0) {
        return;
    }
    // piMstarLast is one past the last point copied, hence the - 1 here and in the other copies.
    CopyPair(ppMstarRadius[i], ppMstar[i], piMstarFirst[i], piMstarLast[i] - 1,
             "r vs M*(r) is in clipboard - paste before continuing", kCaption);
    if (bCofMSmoothing) {
        CopyPair(ppMstarRadius[i], ppMstarOfFit[i], piMstarMeniscus[i] + 1, piMstarBottom[i] - 1,
                 "r vs fit of M*(r) [c(M)-based] is in clipboard - paste before continuing",
                 kCaption);
    } else {
        // The extrapolation is asked for as points 1 to 100; CopyPair shortens this if the arrays
        // hold fewer.
        CopyPair(ppBottomExtrapR[i], ppBottomExtrapM[i], 1, 100,
                 "extrapolation of r vs M*(r) is in clipboard - paste before continuing", kCaption);
    }
}

void TXLAWindow::CmCopyLncData() {
    constexpr const char* kCaption = "COPY LNC DATA";
    if (!CopiesPossible()) {
        return;
    }
    const int i = ChooseScan(kCaption);
    if (i == 0) {
        return;
    }
    const int first = piMstarFirst[i];
    const int last = piMstarLast[i] - 1;
    CopyPair(ppRSquared[i], ppLnc[i], first, last,
             "r^2 vs ln(c) is in clipboard - paste before continuing", kCaption);
    if (bCofMSmoothing) {
        // The fit of ln(c) starts at the meniscus index itself, while the fits of M*(r) and Mapp
        // start one point after it.
        CopyPair(ppRSquared[i], ppLncOfFit[i], piMstarMeniscus[i], piMstarBottom[i] - 1,
                 "r^2 vs fit of ln(c) [c(M)-based] is in clipboard - paste before continuing",
                 kCaption);
        return;
    }
    // Smoothing takes iLncSmoothWidth points off each end: points 10 to 200 with a width of 3
    // leave 13 to 197.
    CopyPair(ppRSquared[i], ppLncSmoothed[i], first + iLncSmoothWidth, last - iLncSmoothWidth,
             "r^2 vs smoothed ln(c) is in clipboard - paste before continuing", kCaption);
    CopyPair(ppRSquared[i], ppLncLine[i], first, last,
             "r^2 vs linear fit of ln(c) is in clipboard - paste before continuing", kCaption);
}

void TXLAWindow::CmCopyMavgData() {
    constexpr const char* kCaption = "COPY MW DATA";
    if (!CopiesPossible()) {
        return;
    }
    const int i = ChooseScan(kCaption);
    if (i == 0) {
        return;
    }
    const std::vector<float>& mwapp = bMwappFromDcDr ? ppMwappDcDr[i] : ppMwappLnc[i];
    // Both smoothing widths add up at each end: with widths 3 and 2, piMstarFirst 10 and
    // piMstarLast 201, points 15 to 195 are copied.
    const int w = iLncSmoothWidth + iMwSmoothWidth;
    const int first = piMstarFirst[i] + w;
    const int last = piMstarLast[i] - w - 1;
    if (!bMwappVsSignal) {
        CopyPair(ppMstarRadius[i], mwapp, first, last,
                 "r vs Mapp(r) is in clipboard - paste before continuing", kCaption);
        if (bCofMSmoothing) {
            CopyPair(ppMstarRadius[i], ppMwappOfFit[i], piMstarMeniscus[i] + 1,
                     piMstarBottom[i] - 1,
                     "r vs fit of Mapp(r) [c(M)-based] is in clipboard - paste before continuing",
                     kCaption);
        }
        return;
    }
    // A copy of the signal, so that subtracting the baseline below leaves the displayed data
    // unchanged.
    std::vector<float> signal = ppMstarSignal[i];
    if (platform::messageBox("for c vs Mapp(c), subtract baseline?", kCaption,
                             {.buttons = platform::Buttons::YesNo}) == platform::IdYes) {
        const float b = MstarBaseline(i);
        for (std::size_t k = 1; k < signal.size(); ++k) {
            signal[k] -= b;
        }
    }
    CopyPair(signal, mwapp, first, last, "c vs Mapp(c) is in clipboard - paste before continuing",
             kCaption);
    // Uses the same signal as the data pair, so the one answer about the baseline holds for both.
    if (bCofMSmoothing) {
        CopyPair(signal, ppMwappOfFit[i], piMstarMeniscus[i] + 1, piMstarBottom[i] - 1,
                 "c vs fit of Mapp(c) [c(M)-based] is in clipboard - paste before continuing",
                 kCaption);
    }
}
