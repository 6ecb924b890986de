// The c(M) statistics of the M* display (see equilibrium/cofm_statistics.h).
#include "equilibrium/cofm_statistics.h"

#include <memory>

#include "distributions/distribution_integration.h"
#include "equilibrium/mstar_state.h"
#include "numerics/formatted_text.h"
#include "platform/window.h"
#include "state/continuous_model_settings.h"
#include "state/preference_settings.h"

// The rmsd comes straight from the fit's state, and the other four lines from one integration
// between fContiMin and fContiMax. The call also fills a harmonic mean, which no line shows.
// Masses are scaled by 0.001, so 66500 is written as 66.5 kDa.
std::vector<std::string> MstarCofMStatisticsLines() {
    float area = 0.0f;
    float mean = 0.0f;
    float total = 0.0f;
    float sd = 0.0f;
    float harmonic = 0.0f;
    float z = 0.0f;
    IntegrateDistribution(fContiMin, fContiMax, &area, &mean, &total, &sd, &harmonic, &z);
    return {
        FormattedText("rmsd = %.5f", FitControl.fRmsd),
        FormattedText("total loading signal c(M) = %.3f", area),
        FormattedText("signal average Mw = %.1f kDa", mean * 0.001),
        FormattedText("std (sqrt(2nd central moment) = %.1f kDa", sd * 0.001),
        FormattedText("Mz = %.1f kDa", z * 0.001),
    };
}

void ShowMstarCofMStatistics(platform::Canvas& dc) {
    if (!bCofMSmoothing) {
        return;
    }
    // The mapping, font, colour and alignment set below are undone by the restore at the end, so
    // the caller can go on drawing with its own settings.
    dc.save();
    dc.setMapping(platform::Mapping{});
    dc.setFont(platform::Font{"Sans Serif", 16, 400, 0, false});
    dc.setTextColor(platform::rgb(0, 0, 0));
    dc.setTransparentBackground(true);
    dc.setTextAlign(platform::AlignLeft | platform::AlignTop);
    int y = 30;
    for (const std::string& line : MstarCofMStatisticsLines()) {
        dc.textOut({275, y}, line);
        y += 20;
    }
    dc.restore();
}

void ShowMstarCofMStatistics() {
    // Tested here as well as in the overload, so that no canvas is fetched from the main window
    // while smoothing is off.
    if (!bCofMSmoothing) {
        return;
    }
    const std::unique_ptr<platform::Canvas> dc = platform::mainWindow().clientCanvas();
    ShowMstarCofMStatistics(*dc);
}
