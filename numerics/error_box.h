// The program's one error box, which can end the program.
#pragma once

// Plays the error cue and shows the text in a box captioned "Error" with the
// information icon, owned by no window. With quit nonzero the bye cue is
// played to its end and the program ends with exit status 1; the call then
// does not return.
void ErrorBox(const char* text, int quit);
