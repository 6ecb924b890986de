// The progress bar of long computations: a thin grey track with a coloured
// part that only grows, drawn straight into the main window in client pixels
// over a saved copy of the area beneath, which Hide puts back.
#pragma once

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
    void SaveBackground(platform::Window& window);
    void RestoreBackground(platform::Window& window);

    float fFullScale = 1.0f;
    // The largest value drawn so far; starts at 0.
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
    platform::Rect BackgroundRect() const;
};
