// The progress of a normal-equations build: a progress line that the
// distribution run places while it forms the equations, or, without one, a
// text in the main window. Both run on the window's thread (the threaded
// build draws its workers' progress there).
#pragma once

class CProgressLine;
namespace platform {
class Canvas;
}

// The progress line of the run and the canvas it draws on, or null (no line:
// the texts are drawn). The run sets both while it forms the equations.
extern CProgressLine* pNEQProgressLine;
extern platform::Canvas* pNEQProgressCanvas;

// With the run's progress line, advances it to the fraction; otherwise draws
// "calculating normal equations (%2.0f percent done - hit any key to
// interrupt...)" with 100 x fraction at (10, 50) in the main window. Nothing
// while a fit runs.
void ShowNEQProgress(float fraction);

// The progress of worker t (1..) of the threaded build: with the run's
// progress line only worker 1 advances it; otherwise, unless a fit runs, the
// same text as ShowNEQProgress, shifted by one or two pixels by t mod 8 so
// that the texts of concurrent workers stay apart.
void DrawNEQProgress(int thread, float fraction);
