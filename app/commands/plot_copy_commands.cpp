// The Copy commands that put the data plot, the residual plot or the
// residual histogram on the clipboard as a picture, optionally joined by
// lines and in black; the window's plots show every curve in its own colour
// and style again afterwards. Without the plot nothing is asked or copied.
#include "app/commands/cannot_act.h"
#include "app/dialogs/yes_no_question.h"
#include "app/window/clipboard_columns.h"
#include "app/window/curve_looks.h"
#include "app/window/txla_window.h"
#include "data/data_set.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "plot/main_plots.h"

namespace {

// The plot's picture to the clipboard; a refused clipboard is said.
void CopyPicture(const PlotMetafile& picture) {
    if (picture && !platform::clipboardPicture(*picture)) {
        ReportClipboardCopy(false);
    }
}

}  // namespace

void TXLAWindow::CmCopyDataPlot() {
    CurrentPlotsRecord& c = CurrentPlots;
    if (!c.pDataPlot) {
        return;
    }
    constexpr const char* kCaption = "Copy Data Plot to Clipboard";
    CurveLooks dataLooks(c.pDataPlot.get());
    CurveLooks residualLooks(c.pResidualPlot.get());
    if (AskYesNo("connect data points with lines?", kCaption)) {
        dataLooks.JoinPoints();
    }
    if (AskYesNo("Paint Black and White?", kCaption)) {
        dataLooks.MakeBlack();
        residualLooks.MakeBlack();
    }
    c.pDataPlot->Draw();
    const PlotMetafile picture = c.pDataPlot->hMetafile;
    dataLooks.GiveBack();
    residualLooks.GiveBack();
    c.pDataPlot->Draw();
    CopyPicture(picture);
}

void TXLAWindow::CmCopyResidualsPlot() {
    CurrentPlotsRecord& c = CurrentPlots;
    if (!c.pResidualPlot) {
        return;
    }
    CurveLooks dataLooks(c.pDataPlot.get());
    CurveLooks residualLooks(c.pResidualPlot.get());
    const bool black = AskYesNo("Paint Black and White?", "Copy Residuals Plot to Clipboard");
    if (black) {
        dataLooks.MakeBlack();
        residualLooks.MakeBlack();
    }
    c.pResidualPlot->Draw();
    const PlotMetafile picture = c.pResidualPlot->hMetafile;
    if (black) {
        dataLooks.GiveBack();
        residualLooks.GiveBack();
        c.pResidualPlot->Draw();
    }
    CopyPicture(picture);
}

void TXLAWindow::CmCopyResidualsHistogram() {
    if (!bShowResidualsHistogram) {
        platform::messageBox("sorry, needs to be switched on in Display menu first",
                             "Copy Residuals Histogram to Clipboard", {platform::Buttons::Ok});
        return;
    }
    CWINPlot* histogram = CurrentPlots.pHistogramPlot.get();
    if (!histogram) {
        return;
    }
    histogram->Draw();
    CopyPicture(histogram->hMetafile);
}
