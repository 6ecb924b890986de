// The progress text of a normal-equations build.
#include "distributions/neq_progress.h"

#include <cstdio>

#include "platform/canvas.h"
#include "platform/window.h"
#include "state/preference_settings.h"

void ShowNEQProgress(float fraction) {
    if (FitControl.bFitRunning) {
        return;
    }
    char text[120];
    std::snprintf(text, sizeof text,
                  "calculating normal equations (%2.0f percent done - hit any key to interrupt...)",
                  100.0 * fraction);
    platform::mainWindow().clientCanvas()->textOut({10, 50}, text);
}
