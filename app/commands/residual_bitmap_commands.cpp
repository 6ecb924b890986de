// The residual bitmap commands: showing it under the residual plot with the
// residual that saturates it, its black-and-white and continuous shading,
// and its copy to the clipboard.
#include "app/window/clipboard_columns.h"
#include "app/window/txla_window.h"
#include "data/scan_file.h"
#include "numerics/number_prompts.h"
#include "numerics/physical_ranges.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "plot/main_plots.h"
#include "plot/residual_bitmap.h"

namespace {

// The full scale a cancelled prompt leaves: fluorescence signals are counts,
// the others optical densities or fringes.
constexpr float kFluorescenceFullScale = 5.0f;
constexpr float kFullScale = 0.05f;

}  // namespace

void TXLAWindow::CmShowResidualsBitmap() {
    platform::Window& window = platform::mainWindow();
    if (bShowResidualsBitmap) {
        bShowResidualsBitmap = 0;
        window.checkItem(504, false);
        window.invalidate(true);
        return;
    }
    // A residual no larger than a detector's signal; 0 scales automatically.
    const NumberField field{.name = "the full scale", .low = 0, .high = kSignalRange.high};
    float fullScale = BitmapFullScale;
    if (!EnterCheckedFloat(nullptr, field, &fullScale, BitmapFullScale, true,
                           "bitmap brightness full scale (0 for autoscale)",
                           "BITMAP BRIGHTNESS SCALE")) {
        fullScale = bFluorescenceData ? kFluorescenceFullScale : kFullScale;
    }
    BitmapFullScale = fullScale;
    bShowResidualsBitmap = 1;
    window.checkItem(504, true);
    window.invalidate(true);
}

void TXLAWindow::CmBitmapBlackWhite() {
    bBitmapBlackWhite = !bBitmapBlackWhite;
    platform::mainWindow().checkItem(505, bBitmapBlackWhite);
    if (bBitmapBlackWhite) {
        bBitmapHighlightExtremes =
            platform::messageBox("with red/magenta highlight of extremes?", "SET PREFERENCE",
                                 {platform::Buttons::YesNo}) == platform::IdYes;
    }
}

void TXLAWindow::CmBitmapContinuousShading() {
    bBitmapContinuousShading = !bBitmapContinuousShading;
    platform::mainWindow().checkItem(506, bBitmapContinuousShading);
}

void TXLAWindow::CmCopyResidualsBitmap() {
    const BitmapCopy copy = CopyResidualsBitmap();
    if (copy != BitmapCopy::Nothing) {
        ReportClipboardCopy(copy == BitmapCopy::Taken);
    }
}
