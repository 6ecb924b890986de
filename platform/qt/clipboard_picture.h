// A picture for the clipboard: the region its metafile draws in (frame,
// ticks, axis texts), that region as SVG of at most 130 x 90 mm with the
// region's proportions (curves stay paths, texts stay text), and a bitmap of
// the same region.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>

#include "platform/canvas.h"

namespace platform::qt {

// The bounding rectangle of what the metafile draws on white inside its
// extent, in its logical units; empty when it draws nothing.
QRect drawnRegion(const Metafile& picture);

// The region as an SVG document whose view box is the region and whose
// width and height, in mm, fit 130 x 90 mm with the region's proportions.
QByteArray svgOfRegion(const Metafile& picture, const QRect& region);

// The region drawn on white into an image of the given width, the height in
// the region's proportions.
QImage imageOfRegion(const Metafile& picture, const QRect& region, int width);

}  // namespace platform::qt
