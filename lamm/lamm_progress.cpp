// What the user sees while a species is solved: a line naming it, four lines
// of iteration state after every step, and every finished scan drawn into the
// live plot in the colour of its solution. Everything is drawn straight into
// the main window from the computing thread and changes nothing of the
// solution.
#include <cstdio>
#include <memory>

#include "lamm/lamm_ideal.h"
#include "lamm/live_plot.h"
#include "platform/canvas.h"
#include "platform/window.h"

namespace {

constexpr int kTextLeft = 10;

}  // namespace

bool CLammIdeal::ProgressShown() const {
    return pWindow != nullptr && !bNoProgressText && !bNoProgressText2;
}

void CLammIdeal::ShowProgressText(int x, int y) const {
    if (!ProgressShown()) {
        return;
    }
    char text[200];
    std::snprintf(text, sizeof text,
                  "solving Lamm equation #%d for s = %.3f S, D=%1.3e cm^2/sec [Thread %d]      ",
                  iSolutionIndex, fS, fD, iThreadNumber);
    platform::mainWindow().clientCanvas()->textOut({x, y}, text);
}

void CLammIdeal::ShowIterationText(double progress) const {
    if (!bShowProgress || !ProgressShown()) {
        return;
    }
    const std::unique_ptr<platform::Canvas> canvas = platform::mainWindow().clientCanvas();
    char text[200];
    std::snprintf(text, sizeof text, "dt = %f sec  ", fDt);
    canvas->textOut({kTextLeft, 70}, text);
    std::snprintf(text, sizeof text, "#it = %d   ", nIterations);
    canvas->textOut({kTextLeft, 90}, text);
    if (bShowMass) {
        std::snprintf(text, sizeof text, "t = %.0f sec (M=%f) ", fTime, fMass);
    } else {
        std::snprintf(text, sizeof text, "t = %.0f sec  ", fTime);
    }
    canvas->textOut({kTextLeft, 110}, text);
    std::snprintf(text, sizeof text, "ri=%f  ", progress);
    canvas->textOut({kTextLeft, 130}, text);
}

void CLammIdeal::DrawLiveScan(int scan) const {
    if (!bShowProgress || !ProgressShown() || pLivePlot == nullptr) {
        return;
    }
    const auto picture = pLivePlot->MakeArraysMetafile(
        ScanRadii(scan), ScanRow(scan), ScanPoints(scan), LivePlotColor(iSolutionIndex), -1, 0);
    if (!picture) {
        return;
    }
    platform::Window& window = platform::mainWindow();
    const platform::Size client = window.clientSize();
    window.clientCanvas()->play(*picture, {0, 0, client.cx, client.cy});
}
