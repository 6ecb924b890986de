// The Exit command: the loaded data are released, the message loop is asked
// to end, and the goodbye cue is heard before the program closes.
#include "app/window/txla_window.h"
#include "data/data_set.h"
#include "data/initial_profile.h"
#include "numerics/sound_cues.h"
#include "platform/window.h"

void TXLAWindow::CmExit() {
    FreeInitialProfile();
    FreeDataSet();
    platform::postQuit(0);
    PlayByeSound();
}
