/*
 * Draws a bar that grows with a computation and restores the pixels it covered. Place fixes the
 * geometry and saves the background, which has to happen before the first drawing or the bar
 * itself would be saved. Both advance methods then pass through one comparison with fValue under
 * the lock before Draw repaints the whole bar.
 */
#include "plot/progress_line.h"

#include <algorithm>
#include <memory>
#include <utility>

void CProgressLine::Place(platform::Window& window, int x, int y) {
    iLeft = x;
    iRight = x + iLength;
    iTop = y;
    iBottom = y + iThickness;
    SaveBackground(window);
    Advance(0.0f, window);
}

void CProgressLine::SetBluePen() {
    crProgress = platform::rgb(0, 100, 255);
}

void CProgressLine::Advance(float value, platform::Window& window) {
    const std::lock_guard lock(mutex_);
    // The negated comparison also turns away NaN, which would otherwise be stored and block all
    // later values.
    if (!(value > fValue)) {
        return;
    }
    fValue = value;
    const std::unique_ptr<platform::Canvas> dc = window.clientCanvas();
    Draw(*dc);
}

void CProgressLine::AdvanceOnDC(float value, platform::Canvas& dc) {
    const std::lock_guard lock(mutex_);
    if (!(value > fValue)) {
        return;
    }
    fValue = value;
    Draw(dc);
}

// Four rows of track, then the same rows of progress up to the value.
void CProgressLine::Draw(platform::Canvas& dc) {
    const int rows[] = {iTop, iTop + 1, iTop + 2, iTop - 1};
    // With a length of 100 and a full scale of 1, a value of 0.256 ends the coloured part 25
    // pixels from the left.
    const int done = iLeft + static_cast<int>(static_cast<float>(iLength) * fValue / fFullScale);
    for (const auto& [color, right] : {std::pair{crTrack, iRight}, std::pair{crProgress, done}}) {
        dc.setPen(platform::Pen{color, 0});
        for (const int y : rows) {
            dc.moveTo({iLeft, y});
            dc.lineTo({right, y});
        }
    }
}

void CProgressLine::Hide(platform::Window& window) {
    RestoreBackground(window);
}

void CProgressLine::Restart(platform::Window& window) {
    // RestoreBackground takes no lock itself, so calling it with this non-recursive mutex held
    // cannot deadlock.
    const std::lock_guard lock(mutex_);
    RestoreBackground(window);
    fValue = 0.0f;
}

// From x = iLeft - 1 to iRight + 1 and from y = iTop - iThickness to iBottom,
// both ends included.
platform::Rect CProgressLine::BackgroundRect() const {
    // With iTop = 100 and a thickness of 3 the saved rows run from 97 to 103, which includes the
    // row at iTop - 1 that Draw uses.
    const int top = std::min(iTop - iThickness, iBottom);
    const int bottom = std::max(iTop - iThickness, iBottom);
    return {iLeft - 1, top, iRight + 2, bottom + 1};
}

void CProgressLine::SaveBackground(platform::Window& window) {
    const std::unique_ptr<platform::Canvas> dc = window.clientCanvas();
    hBackground = dc->grab(BackgroundRect());
    bBackgroundSaved = true;
}

void CProgressLine::RestoreBackground(platform::Window& window) {
    // The flag stays set after a restore, so one saved copy serves several Restart calls and a
    // final Hide.
    if (!bBackgroundSaved) {
        return;
    }
    const std::unique_ptr<platform::Canvas> dc = window.clientCanvas();
    dc->drawBitmap(hBackground, BackgroundRect());
}
