// The plot's palette and its colour scale for per-point colour values.
#include <cmath>

#include "plot/scan_colors.h"
#include "plot/winplot.h"

platform::Rgb CWINPlot::ColorScale(float t) {
    constexpr float b1 = 0.2f, b2 = 0.4f, b3 = 0.65f, b4 = 0.9f;
    // The negated test also catches NaN, which fails every comparison, so a colour value that is
    // not a number lands at the white end.
    if (!(t >= 0.0f)) {
        t = 0.0f;
    }
    if (t > 1.0f) {
        t = 1.0f;
    }
    float r, g, b;
    // Each band ends on the colour the next one starts with, so the scale has no jumps. For
    // example, t = 0.3 gives r = 0, g = 0.1 / 0.2 = 0.5 and b = 1.
    if (t <= b1) {
        r = g = 1.0f - t / b1;
        b = 1.0f;
    } else if (t <= b2) {
        r = 0.0f;
        g = (t - b1) / (b2 - b1);
        b = 1.0f;
    } else if (t <= b3) {
        r = (t - b2) / (b3 - b2);
        g = 1.0f;
        b = 1.0f - (t - b2) / (b3 - b2);
    } else if (t <= b4) {
        r = 1.0f;
        g = 1.0f - (t - b3) / (b4 - b3);
        b = 0.0f;
    } else {
        // The factor 4 stops the fade early: at t = 1 red is 1 - 0.1 / 0.4 = 0.75, a darker red
        // and not black.
        r = 1.0f - (t - b4) / (4.0f * (1.0f - b4));
        g = b = 0.0f;
    }
    return platform::rgb(ColorByte(r), ColorByte(g), ColorByte(b));
}

platform::Rgb CWINPlot::PaletteColor(int i) const {
    if (i < 0) {
        return platform::rgb(200, 200, 200);
    }
    // Colours repeat after ten. Negative indices must have returned above, because their remainder
    // could be negative and become a huge index.
    return piPalette[static_cast<std::size_t>(i % 10)];
}

void CWINPlot::InitPalette() {
    piPalette = {platform::rgb(0, 0, 0),       platform::rgb(255, 0, 0),
                 platform::rgb(255, 255, 0),   platform::rgb(0, 255, 0),
                 platform::rgb(255, 100, 100), platform::rgb(0, 255, 255),
                 platform::rgb(0, 0, 255),     platform::rgb(100, 200, 255),
                 platform::rgb(255, 0, 255),   platform::rgb(100, 100, 0)};
}
