/*
 * Copies pixels one at a time between the program's bitmaps and 32-bit QImages, reordering the
 * colour channels on the way.
 */
#include "platform/qt/bitmap_image.h"

namespace platform::qt {

QImage imageOf(const Bitmap& bitmap) {
    QImage image(bitmap.width, bitmap.height, QImage::Format_RGB32);
    for (int y = 0; y < bitmap.height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < bitmap.width; ++x) {
            row[x] = qtColor(bitmap.at(x, y));
        }
    }
    return image;
}

Bitmap bitmapOf(const QImage& image) {
    // Converting first gives each pixel exactly one QRgb, which the row cast below relies on,
    // whatever format came in.
    const QImage rgb32 = image.convertToFormat(QImage::Format_RGB32);
    Bitmap bitmap(rgb32.width(), rgb32.height());
    for (int y = 0; y < rgb32.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(rgb32.constScanLine(y));
        for (int x = 0; x < rgb32.width(); ++x) {
            bitmap.at(x, y) = rgbOf(row[x]);
        }
    }
    return bitmap;
}

}  // namespace platform::qt
