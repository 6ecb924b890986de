// The painted screen button: its face, its metafile, hits, markers and the
// window area saved beneath it.
#include "plot/screen_button.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "plot/winplot.h"

namespace {

// Paints a button into the window by way of a recorded picture. Setters change the state, Render
// records DrawFace into hMetafile, and Show plays that recording, so a change reaches the window
// only after Render and then Show. The face uses the logical units of PlotLogicalExtent, while the
// marker and the saved background work in client pixels. RestoreBackground has pixels to put back
// only after SaveBackground, and DrawMarker keeps the last marker's place, size and point colour
// for its later erasing.
constexpr platform::Rgb kWhite = platform::rgb(255, 255, 255);

// Button edges may come in either order; this gives left <= right and top <= bottom.
platform::Rect Ordered(int x0, int y0, int x1, int y1) {
    return {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
}

// The text up to its terminator, but never more than limit characters: a
// length larger than the text never reads past its end.
std::string Bounded(const char* text, int limit) {
    // Tested before the cast, which would turn a negative limit into a huge one.
    if (limit <= 0) {
        return {};
    }
    return std::string(text, strnlen(text, static_cast<std::size_t>(limit)));
}

void Line(platform::Canvas& dc, platform::Point a, platform::Point b) {
    dc.moveTo(a);
    dc.lineTo(b);
}

platform::Rect Square(int x, int y, int halfSize) {
    return {x - halfSize, y - halfSize, x + halfSize, y + halfSize};
}

}  // namespace

const platform::Font& ScreenButtonFont(bool bold) {
    static const platform::Font normal{"Sans Serif", 16, 400, 0, false};
    static const platform::Font heavy{"Sans Serif", 16, 900, 0, false};
    return bold ? heavy : normal;
}

// Floor, not truncation, so -0.5 becomes -1. The recorded picture keeps the old place until the
// next Render.
void CScreenButton::SetRect(float top, float left, float bottom, float right) {
    iTop = static_cast<int>(std::floor(top));
    iLeft = static_cast<int>(std::floor(left));
    iBottom = static_cast<int>(std::floor(bottom));
    iRight = static_cast<int>(std::floor(right));
}

// With the default capacity of 1000 a label holds at most 999 characters, and a count of 0 or less
// empties it.
void CScreenButton::SetTexts(const char* text, int n, const char* onText, int m) {
    if (text) {
        szText = Bounded(text, std::min(n, nTextCapacity - 1));
    }
    if (onText) {
        szOnText = Bounded(onText, std::min(m, nTextCapacity - 1));
    }
}

// The state flips even when recording fails, and the old picture then stays. Nothing is painted
// here, so the window changes only with the next Show.
void CScreenButton::Toggle() {
    bOn = !bOn;
    Render();
}

bool CScreenButton::HitTest(float x, float y) {
    if (bHidden) {
        return false;
    }
    // Only x is stretched, because iLeft and iRight are stored in stretched units: with a factor
    // of 1.4, x = 500 is compared as 700.
    const float lx = PlotAspectFactor * x;
    const bool inX = lx >= static_cast<float>(std::min(iLeft, iRight)) &&
                     lx <= static_cast<float>(std::max(iLeft, iRight));
    const bool inY = y >= static_cast<float>(std::min(iTop, iBottom)) &&
                     y <= static_cast<float>(std::max(iTop, iBottom));
    if (!inX || !inY) {
        return false;
    }
    // The hit itself flips a toggle button, so calling this twice for one click would undo the
    // change.
    if (iType == ToggleButton) {
        Toggle();
    }
    return true;
}

bool CScreenButton::DrawFace(platform::Canvas& dc) const {
    dc.save();
    dc.setBrush(platform::Brush{.hollow = true});
    // An outlined button stays white in both states, leaving only the label to show ON.
    const platform::Rgb face = bOutlined ? kWhite : (bOn ? crFaceOn : crFace);
    dc.fillRect(Ordered(iLeft + 1, iBottom + 1, iRight, iTop), face);
    if (bOutlined) {
        dc.setPen(platform::Pen{crFace, 0});
        const platform::Point outer[] = {
            {iRight, iTop}, {iRight, iBottom}, {iLeft, iBottom}, {iLeft, iTop}, {iRight, iTop}};
        const platform::Point inner[] = {{iRight - 1, iTop - 1},
                                         {iRight - 1, iBottom + 1},
                                         {iLeft + 1, iBottom + 1},
                                         {iLeft + 1, iTop - 1},
                                         {iRight - 1, iTop - 1}};
        dc.polyline(outer);
        dc.polyline(inner);
    } else {
        dc.setPen(platform::Pen{crLight, 0});
        Line(dc, {iRight, iTop}, {iRight, iBottom});
        Line(dc, {iRight, iTop}, {iLeft, iTop});
        dc.setPen(platform::Pen{crShadow, 0});
        Line(dc, {iLeft, iBottom}, {iRight, iBottom});
        Line(dc, {iLeft, iBottom}, {iLeft, iTop});
        dc.setPen(platform::Pen{crMidShadow, 0});
        Line(dc, {iLeft + 1, iBottom - 1}, {iRight - 1, iBottom - 1});
        Line(dc, {iLeft + 1, iBottom - 1}, {iLeft + 1, iTop + 1});
    }
    DrawLabel(dc);
    dc.restore();
    return true;
}

void CScreenButton::DrawLabel(platform::Canvas& dc) const {
    dc.setBackgroundColor(bOutlined ? kWhite : crFace);
    dc.setTextColor(crText);
    dc.setTransparentBackground(true);
    const bool baseline = bBaselineText || bRaisedText;
    dc.setTextAlign(platform::AlignCenter |
                    (baseline ? platform::AlignBaseline : platform::AlignBottom));
    dc.setFont(ScreenButtonFont(bBoldText != 0));
    const int x = static_cast<int>(iLeft + 0.5 * (iRight - iLeft));
    const int y = iBottom - (bRaisedText ? 3 : 1);
    const platform::Rect clip = Ordered(iLeft, iTop, iRight, iBottom);
    dc.textOut({x, y}, bOn ? szOnText : szText, &clip);
}

bool CScreenButton::Render() {
    platform::MetafileRecorder recorder(PlotLogicalExtent());
    DrawFace(recorder);
    std::shared_ptr<const platform::Metafile> recorded = recorder.close();
    if (!recorded) {
        return false;
    }
    // Replaced only after a successful close, so a failed recording leaves the earlier picture to
    // Show.
    hMetafile = std::move(recorded);
    return true;
}

void CScreenButton::Show(platform::Window& window) const {
    if (bHidden || !hMetafile) {
        return;
    }
    const std::unique_ptr<platform::Canvas> dc = window.clientCanvas();
    const platform::Rect logical = PlotLogicalExtent();
    platform::Mapping mapping;
    // Scales x and y separately: with a client 700 pixels wide, logical x = 840 of 1400 lands on
    // pixel 420.
    mapping.mode = platform::MapMode::Anisotropic;
    mapping.windowExt = {logical.width(), logical.height()};
    mapping.viewportExt = window.clientSize();
    dc->setMapping(mapping);
    dc->play(*hMetafile, logical);
}

// A white brush fills the rings' inside, so that the marker is a solid ring
// with a white centre and erasing it leaves no trace of the inner rings.
void CScreenButton::DrawMarker(platform::Window& window, int x, int y, int radius,
                               platform::Rgb ringColor, platform::Rgb pointColor) {
    if (bHidden) {
        return;
    }
    // The old marker goes first, while crMarkerPoint still holds its colour; the assignment
    // further down overwrites it.
    if (iMarkerRadius > 0) {
        EraseMarker(window, iMarkerX, iMarkerY, iMarkerRadius);
        iMarkerRadius = 0;
    }
    if (radius < 1) {
        return;
    }
    iMarkerX = x;
    iMarkerY = y;
    iMarkerRadius = radius;
    crMarkerPoint = pointColor;
    const std::unique_ptr<platform::Canvas> dc = window.clientCanvas();
    dc->setRasterOp(platform::RasterOp::Copy);
    dc->setBrush(platform::Brush{.color = kWhite});
    dc->setPen(platform::Pen{ringColor, 0});
    // From large to small, since each ellipse is filled white and a larger one drawn later would
    // cover the smaller.
    for (const int half : {radius, radius - 1, radius - 2}) {
        dc->ellipse(Square(x, y, half));
    }
}

void CScreenButton::EraseMarker(platform::Window& window, int x, int y, int radius) const {
    const std::unique_ptr<platform::Canvas> dc = window.clientCanvas();
    dc->setRasterOp(platform::RasterOp::Copy);
    dc->setBrush(platform::Brush{.color = kWhite});
    dc->setPen(platform::Pen{kWhite, 0});
    dc->ellipse(Square(x, y, radius));
    // The brush is still white, so the ellipse of half-size 2 is only an outline; the two smaller
    // ones fill in its middle.
    dc->setPen(platform::Pen{crMarkerPoint, 0});
    dc->ellipse(Square(x, y, 2));
    dc->ellipse(Square(x, y, 1));
    dc->ellipse({x, y, x + 1, y + 1});
}

platform::Rect CScreenButton::BackgroundPixels(platform::Size client) const {
    const platform::Rect logical = PlotLogicalExtent();
    const auto px = [&](int x) {
        return static_cast<int>(std::floor(static_cast<double>(x) * client.cx / logical.width()));
    };
    const auto py = [&](int y) {
        return static_cast<int>(std::floor(static_cast<double>(y) * client.cy / logical.height()));
    };
    // The margins are added in pixels after scaling: for logical x from 700 to 840 in a client 700
    // pixels wide, the area runs from 348 to 422, both included.
    const platform::Rect edges =
        Ordered(px(iLeft) - 2, py(iTop) - 1, px(iRight) + 2, py(iBottom) + 2);
    // Both ends belong to the area.
    return {edges.left, edges.top, edges.right + 1, edges.bottom + 1};
}

void CScreenButton::SaveBackground(platform::Window& window) {
    rcBackground = BackgroundPixels(window.clientSize());
    const std::unique_ptr<platform::Canvas> dc = window.clientCanvas();
    // Takes whatever the window shows now, so it has to run before the button is painted over the
    // area.
    hBackground = dc->grab(rcBackground);
    bBackgroundSaved = 1;
}

void CScreenButton::RestoreBackground(platform::Window& window) {
    // The flag stays set, so the same pixels can be put back repeatedly.
    if (bBackgroundSaved) {
        const std::unique_ptr<platform::Canvas> dc = window.clientCanvas();
        dc->drawBitmap(hBackground, rcBackground);
    }
    if (iMarkerRadius > 0) {
        EraseMarker(window, iMarkerX, iMarkerY, iMarkerRadius);
    }
}
