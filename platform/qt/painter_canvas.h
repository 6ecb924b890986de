// A Canvas that draws with QPainter in the manner of a device context: it
// keeps the pen, brush, font, text settings, mapping, clip and current
// position itself, turns logical coordinates into whole device pixels, and
// opens the surface's painter for each operation.
#pragma once

#include <QFont>
#include <memory>
#include <vector>

#include "platform/canvas.h"
#include "platform/qt/paint_surface.h"

namespace platform::qt {

class PainterCanvas : public Canvas {
  public:
    explicit PainterCanvas(std::shared_ptr<PaintSurface> surface);

    // Moves every text drawn in window pixels (the Pixels mapping) this many
    // pixels to the right; other drawing stays where it is given.
    void setPixelTextIndent(int pixels) { pixelTextIndent_ = pixels; }

    void setMapping(const Mapping& mapping) override;
    Mapping mapping() const override;
    Size deviceSize() const override;
    void save() override;
    void restore() override;
    void setClip(std::optional<Rect> logicalRect) override;
    void setPen(const Pen& pen) override;
    void setBrush(const Brush& brush) override;
    void setFont(const Font& font) override;
    void setTextAlign(unsigned align) override;
    void setTextColor(Rgb color) override;
    void setBackgroundColor(Rgb color) override;
    void setTransparentBackground(bool transparent) override;
    void setRasterOp(RasterOp op) override;
    void moveTo(Point p) override;
    void lineTo(Point p) override;
    void polyline(std::span<const Point> points) override;
    void rectangle(Rect r) override;
    void fillRect(Rect r, Rgb color) override;
    void ellipse(Rect r) override;
    void polygon(std::span<const Point> points) override;
    void textOut(Point p, std::string_view text, const Rect* clip = nullptr) override;
    Size textExtent(std::string_view text) override;
    void setPixel(Point p, Rgb color) override;
    void drawBitmap(const Bitmap& bitmap, Rect dest) override;
    Bitmap grab(Rect source) override;

  private:
    struct State {
        Mapping mapping;
        std::optional<QRect> clip;  // device pixels
        Pen pen;
        Brush brush;
        Font font;
        unsigned align = AlignLeft | AlignTop;
        Rgb textColor = 0;
        Rgb backgroundColor = 0xffffff;
        bool transparent = false;
        RasterOp rasterOp = RasterOp::Copy;
        Point current;
    };
    QPoint device(Point p) const;
    QRect deviceRect(Rect r) const;
    std::vector<QPoint> devicePoints(std::span<const Point> points) const;
    QFont qtFont();
    // Draws a figure with the pen and brush under the raster operation.
    void drawFigure(const std::function<void(QPainter&)>& draw);
    // Draws without the raster operation (text, fills, pixels, bitmaps).
    void drawPlain(const std::function<void(QPainter&)>& draw);

    std::shared_ptr<PaintSurface> surface_;
    State state_;
    DeviceTransform transform_;
    std::vector<State> saved_;
    QFont font_;
    bool fontValid_ = false;
    int pixelTextIndent_ = 0;
};

}  // namespace platform::qt
