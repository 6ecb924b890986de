// Conversion between the program's bitmaps (0x00BBGGRR pixels) and QImage.
#pragma once

#include <QImage>

#include "platform/canvas.h"

namespace platform::qt {

// An opaque Format_RGB32 image of the bitmap.
QImage imageOf(const Bitmap& bitmap);
Bitmap bitmapOf(const QImage& image);

inline QRgb qtColor(Rgb color) {
    return qRgb(redOf(color), greenOf(color), blueOf(color));
}
inline Rgb rgbOf(QRgb color) {
    return rgb(qRed(color), qGreen(color), qBlue(color));
}

}  // namespace platform::qt
