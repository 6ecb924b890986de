/*
 * Puts a message box between the error cue and EndSound, takes null text as empty, and optionally
 * ends the program.
 */
#include "numerics/error_box.h"

#include "numerics/sound_cues.h"
#include "platform/system.h"
#include "platform/ui.h"

void ErrorBox(const char* text, int quit) {
    PlayErrorSound();
    platform::messageBox(
        text ? text : "", "Error",
        {platform::Buttons::Ok, platform::Icon::Information, platform::Owner::None});
    EndSound();
    if (quit) {
        PlayByeSound();
        platform::endProgram(1);
    }
}
