// The progress of a normal-equations build.
#include "distributions/neq_progress.h"

#include <cstdio>

#include "platform/canvas.h"
#include "platform/window.h"
#include "plot/progress_line.h"
#include "state/preference_settings.h"

CProgressLine* pNEQProgressLine = nullptr;
platform::Canvas* pNEQProgressCanvas = nullptr;

namespace {

void drawPercentText(int x, int y, float fraction) {
    char text[120];
    std::snprintf(text, sizeof text,
                  "calculating normal equations (%2.0f percent done - hit any key to interrupt...)",
                  100.0 * fraction);
    platform::mainWindow().clientCanvas()->textOut({x, y}, text);
}

// Both pointers are needed, since the line is advanced on the canvas; with just one of them set,
// the text is drawn instead.
bool lineShown() {
    return pNEQProgressLine != nullptr && pNEQProgressCanvas != nullptr;
}

}  // namespace

// The fit test comes first here, so a running fit silences the line as well as the text.
// DrawNEQProgress tests the line first, so there worker 1 still advances it during a fit.
void ShowNEQProgress(float fraction) {
    if (FitControl.bFitRunning) {
        return;
    }
    if (lineShown()) {
        pNEQProgressLine->AdvanceOnDC(fraction, *pNEQProgressCanvas);
        return;
    }
    drawPercentText(10, 50, fraction);
}

void DrawNEQProgress(int thread, float fraction) {
    if (lineShown()) {
        if (thread == 1) {
            pNEQProgressLine->AdvanceOnDC(fraction, *pNEQProgressCanvas);
        }
        return;
    }
    if (FitControl.bFitRunning) {
        return;
    }
    static constexpr int kOffset[8][2] = {{2, 0},   {0, 2},  {-2, 0}, {0, -2},
                                          {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    // Adding 8 after the first remainder keeps the index in 0..7 even for a negative number: 9
    // gives 1 and the text lands at (10, 52), while -1 gives 7.
    const int* d = kOffset[((thread % 8) + 8) % 8];
    drawPercentText(10 + d[0], 50 + d[1], fraction);
}
