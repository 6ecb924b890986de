// Basic geometry and colour types shared by every part of the platform layer.
#pragma once

#include <cstdint>

namespace platform {

struct Point {
    int x = 0, y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    int cx = 0, cy = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// A colour as 0x00BBGGRR, the layout the drawing code of the program uses.
using Rgb = std::uint32_t;
constexpr Rgb rgb(int r, int g, int b) {
    return static_cast<Rgb>((r & 0xff) | ((g & 0xff) << 8) | ((b & 0xff) << 16));
}
constexpr int redOf(Rgb c) {
    return c & 0xff;
}
constexpr int greenOf(Rgb c) {
    return (c >> 8) & 0xff;
}
constexpr int blueOf(Rgb c) {
    return (c >> 16) & 0xff;
}

}  // namespace platform
