// The program's error box, number prompts, key polling and small waits.
#pragma once

#include <cstdint>

// Plays the error cue and shows the text in a box captioned "Error". With
// quit nonzero the bye cue follows and the program ends with a failure status.
void ErrorBox(const char* text, int quit);
