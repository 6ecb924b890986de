// The progress text of a normal-equations build on the window's thread.
#pragma once

// Draws "calculating normal equations (%2.0f percent done - hit any key to
// interrupt...)" with 100 x fraction at (10, 50) in the main window; nothing
// while a fit runs.
void ShowNEQProgress(float fraction);
