/*
 * Finds the part of a metafile that shows, and renders a region of it as SVG bytes or as a pixel
 * image. All three functions replay the metafile through a PainterCanvas and differ in what the
 * painter draws on. A blank picture yields a null region, which callers must catch before
 * svgOfRegion, as that divides by the region's width and height.
 */
#include "platform/qt/clipboard_picture.h"

#include <QBuffer>
#include <QPainter>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/qt/paint_surface.h"
#include "platform/qt/painter_canvas.h"

namespace platform::qt {

namespace {

// The largest picture size, in mm, and the SVG's resolution: ten pixels a
// millimetre keep the proportions within a tenth of a per cent.
constexpr double kMaxWidthMm = 130.0;
constexpr double kMaxHeightMm = 90.0;
constexpr int kDotsPerMm = 10;
constexpr double kMmPerInch = 25.4;

// Plays the metafile with its logical units as the painter's units, one
// logical unit a pixel.
void playLogical(QPainter& painter, const Metafile& picture) {
    const Rect extent = picture.extent();
    // The surface reaches from the origin, not from the extent's corner, to the right and bottom
    // edges, because logical coordinates are used directly as pixels.
    PainterCanvas canvas(std::make_shared<PainterSurface>(
        painter, QSize(std::max(1, extent.right), std::max(1, extent.bottom))));
    canvas.play(picture, extent);
}

}  // namespace

// Draws the picture on white and takes the bounds of the pixels that differ, so anything drawn in
// pure white does not count.
QRect drawnRegion(const Metafile& picture) {
    const Rect extent = picture.extent();
    QImage image(std::max(1, extent.right), std::max(1, extent.bottom), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    playLogical(painter, picture);
    painter.end();
    const QRgb white = QColor(Qt::white).rgb();
    // The bounds start inside out, so the first hit sets all four; right stays -1 when nothing was
    // found.
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] != white) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    // Both corners are inclusive: columns 3 to 7 give a width of 5.
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

QByteArray svgOfRegion(const Metafile& picture, const QRect& region) {
    // The tighter limit wins: a region of 1300 by 450 gives min(0.1, 0.2) = 0.1 mm a unit, hence
    // 130 by 45 mm, or 1300 by 450 dots.
    const double scale = std::min(kMaxWidthMm / region.width(), kMaxHeightMm / region.height());
    const QSize dots(static_cast<int>(std::lround(region.width() * scale * kDotsPerMm)),
                     static_cast<int>(std::lround(region.height() * scale * kDotsPerMm)));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setResolution(static_cast<int>(std::lround(kDotsPerMm * kMmPerInch)));
    svg.setSize(dots);
    svg.setViewBox(region);
    QPainter painter(&svg);
    playLogical(painter, picture);
    // The generator completes the SVG when painting ends, so the buffer is read only after this.
    painter.end();
    return buffer.data();
}

QImage imageOfRegion(const Metafile& picture, const QRect& region, int width) {
    const int height = std::max(1, width * region.height() / std::max(1, region.width()));
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    // One painter for the whole picture: opening one per figure would cost
    // more than the figures.
    QPainter painter(&image);
    PainterCanvas canvas(std::make_shared<PainterSurface>(painter, image.size()));
    Mapping mapping;
    mapping.mode = MapMode::Anisotropic;
    mapping.windowOrg = {region.left(), region.top()};
    mapping.windowExt = {region.width(), region.height()};
    mapping.viewportExt = {width, height};
    // This mapping alone moves the region onto the image, since the replay below maps the extent
    // onto itself.
    canvas.setMapping(mapping);
    canvas.play(picture, picture.extent());
    painter.end();
    return image;
}

}  // namespace platform::qt
