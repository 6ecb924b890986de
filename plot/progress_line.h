// The progress bar of long computations: a thin grey track with a coloured
// part that only grows, drawn straight into the main window in client pixels
// over a saved copy of the area beneath, which Hide puts back.
//
// Worker threads may advance one line at once (each with AdvanceOnDC on a
// canvas obtained beforehand): the comparison with the largest value and the
// drawing happen under the line's own lock, so the line only grows and is
// drawn whole.
#pragma once

#include <mutex>

#include "platform/canvas.h"
#include "platform/types.h"
#include "platform/window.h"

class CProgressLine {
  public:
    // Places the line with its left end at (x, y), saves the area beneath and
    // draws nothing yet: the line shows from the first value above 0.
    void Place(platform::Window& window, int x, int y);
    // The blue progress colour instead of the red one.
    void SetBluePen();
    // Draws the line at the value (of fFullScale) into the window, or onto a
    // canvas the caller holds; a value not above the largest so far draws
    // nothing, so the line never moves back.
    void Advance(float value, platform::Window& window);
    void AdvanceOnDC(float value, platform::Canvas& dc);
    // Puts the saved area back.
    void Hide(platform::Window& window);
    // Puts the saved area back and starts again from 0, for a computation
    // that shows each of its passes on one line.
    void Restart(platform::Window& window);
    void SaveBackground(platform::Window& window);
    void RestoreBackground(platform::Window& window);

    float fFullScale = 1.0f;
    // The largest value drawn so far; starts at 0. Written under the lock
    // only; read it once the threads advancing the line have ended.
    float fValue = 0.0f;
    int iLength = 100;
    int iThickness = 3;
    platform::Rgb crProgress = platform::rgb(255, 0, 0);
    platform::Rgb crTrack = platform::rgb(200, 200, 200);
    int iRight = 0, iLeft = 0, iBottom = 0, iTop = 0;
    bool bBackgroundSaved = false;
    platform::Bitmap hBackground;

  private:
    void Draw(platform::Canvas& dc);
    std::mutex mutex_;
    platform::Rect BackgroundRect() const;
};
