/*
 * Stops a tool with a message box while light-scattering data are loaded and lets it go on
 * otherwise.
 */
#include "data/dls_refusal.h"

#include "data/data_set.h"
#include "numerics/sound_cues.h"
#include "platform/ui.h"

bool RefuseDlsData() {
    if (!bDlsData) {
        return false;
    }
    PlayInfoSound();
    platform::BoxStyle style;
    style.owner = platform::Owner::None;
    platform::messageBox("not implemented for DLS data", "ERROR", style);
    EndSound();
    return true;
}
