#include "app/commands/cannot_act.h"

#include <string>

#include "numerics/sound_cues.h"
#include "platform/ui.h"

void SayCannotAct(std::string_view command, std::string_view why) {
    PlayInfoSound();
    platform::messageBox(std::string(why), std::string(command),
                         {.icon = platform::Icon::Information});
    EndSound();
}
