// Scan colours: the colour cycle and the time ramp.
#include "plot/scan_colors.h"

#include <cmath>

#include "data/data_set.h"
#include "state/preference_settings.h"

// Turns a scan's display position into its colour. ScanColor chooses between two schemes: with
// bScanColorFromTime set it passes the position and nScans to ColorRamp, otherwise it picks from a
// cycle whose second round is darker. ColorRamp mixes its components as fractions and sends them
// through ColorByte, which keeps the low eight bits and does not clamp, so its input must lie in
// 0..1.
int ColorByte(float fraction) {
    return static_cast<int>(std::floor(255.0f * fraction)) & 0xff;
}

namespace {

// The first seven colours of the cycle.
constexpr int kCycle[7][3] = {{255, 0, 0},   {0, 255, 0},   {0, 0, 255},    {200, 200, 0},
                              {255, 0, 255}, {0, 255, 255}, {125, 125, 125}};

}  // namespace

platform::Rgb ColorRamp(int i, int n) {
    if (n <= 0) {
        return platform::rgb(0, 0, 0);
    }
    constexpr float b1 = 0.2f, b2 = 0.4f, b3 = 0.65f, b4 = 0.9f;
    float v = static_cast<float>(i) / static_cast<float>(n);
    if (!(v >= 0.0f)) {
        v = 0.0f;
    }
    if (v > 1.0f) {
        v = 1.0f;
    }
    float r = 0, g = 0, b = 0;
    // Each band ends on the colour the next one starts with. For i = 3 of 10, v is 0.3, halfway
    // through the second band, giving (0, 127, 255).
    if (v <= b1) {
        b = v / b1;
    } else if (v <= b2) {
        g = (v - b1) / (b2 - b1);
        b = 1;
    } else if (v <= b3) {
        r = (v - b2) / (b3 - b2);
        g = 1;
        b = 1 - (v - b2) / (b3 - b2);
    } else if (v <= b4) {
        r = 1;
        g = 1 - (v - b3) / (b4 - b3);
    } else {
        // The divisor 0.4 stops the fade at red 0.75, byte 191, when v is 1.
        r = 1 - (v - b4) / 0.4f;
    }
    return platform::rgb(ColorByte(r), ColorByte(g), ColorByte(b));
}

platform::Rgb ScanColor(int i) {
    if (bScanColorFromTime) {
        return ColorRamp(i, nScans);
    }
    int c = i;
    bool dark = false;
    if (i > 14) {
        c = i - 14;
        dark = true;
    }
    if (nScans == 0 || c < 1 || c > nScans) {
        return platform::rgb(0, 0, 0);
    }
    int r, g, b;
    if (c <= 7) {
        const int darken = dark ? 70 : 0;
        // Zero components stay 0, which keeps the hue: position 15 is colour 1 darkened, (185, 0,
        // 0).
        const auto lowered = [&](int component) { return component != 0 ? component - darken : 0; };
        r = lowered(kCycle[c - 1][0]);
        g = lowered(kCycle[c - 1][1]);
        b = lowered(kCycle[c - 1][2]);
    } else {
        const int p = 40 * c - 280;
        const int q = 495 - 30 * c;
        r = (c - 8) % 2 != 0 ? p : q;
        g = (c - 7) % 2 != 0 ? p : q;
        b = (c - 7) % 3 != 0 ? p : q;
        if (dark) {
            r -= 50;
            g -= 50;
            b -= 50;
        }
    }
    return platform::rgb(r, g, b);
}
