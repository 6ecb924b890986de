/*
 * Turns a command's declared needs into the message shown when it cannot act. UnmetNeed tests the
 * bits against the current program state and returns a reason, which SayCannotAct can put in a
 * box.
 */
#include "app/commands/cannot_act.h"

#include <string>

#include "data/data_set.h"
#include "data/scan_file.h"
#include "equilibrium/mstar_display.h"
#include "numerics/sound_cues.h"
#include "platform/ui.h"
#include "plot/distribution_plot.h"
#include "plot/main_plots.h"
#include "state/realtime_update.h"

void SayCannotAct(std::string_view command, std::string_view why) {
    PlayInfoSound();
    platform::messageBox(std::string(why), std::string(command),
                         {.icon = platform::Icon::Information});
    EndSound();
}

const char* UnmetNeed(unsigned needs) {
    // Built anew on each call so that the conditions are current; a static table would freeze
    // them. Row order decides which reason wins: needs of 65 (fit 1, sounds 64) with neither met
    // gives kNoFit.
    const struct {
        CommandNeed need;
        bool met;
        const char* why;
    } checks[] = {
        {kNeedsFit, CurrentPlots.bFitCurvesValid != 0, kNoFit},
        {kNeedsDistribution, pContiDistPlot != nullptr, kNoDistribution},
        {kNeedsInterferenceData, bInterferenceData != 0, kNotInterferenceData},
        {kNeedsIntensityData, bIntensityData != 0, kNotIntensityData},
        {kNeedsRealtimeUpdate, bRealtimeUpdate != 0, kNoRealtimeUpdate},
        {kNeedsMstarDisplay, MstarDisplayShown(), kNoMstarDisplay},
        {kNeedsSounds, bPlaySounds != 0, kSoundsOff},
    };
    for (const auto& check : checks) {
        if ((needs & check.need) && !check.met) {
            return check.why;
        }
    }
    return nullptr;
}
