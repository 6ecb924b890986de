// Drawing: a device-context-like Canvas, bitmaps, and recorded metafiles that
// replay onto any canvas scaled into a rectangle.
//
// Coordinates given to a canvas are logical; the mapping turns them into
// device pixels. With MapMode::Anisotropic the window extent is stretched onto
// the viewport extent independently in x and y; Isotropic keeps the aspect
// ratio (the smaller scale wins, centred in the viewport).
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/types.h"

namespace platform {

enum class PenStyle { Solid, Dash, Dot, DashDot, DashDotDot, Null };
struct Pen {
    Rgb color = 0;
    int width = 0;  // 0: one device pixel whatever the mapping
    PenStyle style = PenStyle::Solid;
    friend bool operator==(const Pen&, const Pen&) = default;
};

struct Brush {
    Rgb color = 0xffffff;
    bool hollow = false;
    friend bool operator==(const Brush&, const Brush&) = default;
};

struct Font {
    std::string face = "Times New Roman";
    int height = 16;     // logical units
    int weight = 400;    // 400 normal, 700 bold, 900 black
    int escapement = 0;  // tenths of a degree, counter-clockwise (900: rotated 90 degrees)
    bool italic = false;
    friend bool operator==(const Font&, const Font&) = default;
};

// Text alignment flags, combined with |.
enum TextAlign : unsigned {
    AlignLeft = 0,
    AlignUpdateCP = 1,  // draw at and advance the current position
    AlignRight = 2,
    AlignCenter = 6,
    AlignTop = 0,
    AlignBottom = 8,
    AlignBaseline = 24,
};

enum class RasterOp { Copy, Invert };  // Invert: drawing twice restores the picture
enum class MapMode { Pixels, Anisotropic, Isotropic };

struct Mapping {
    MapMode mode = MapMode::Pixels;
    Point windowOrg;
    Size windowExt{1, 1};
    Point viewportOrg;
    Size viewportExt{1, 1};
    friend bool operator==(const Mapping&, const Mapping&) = default;
};

// The affine map a Mapping makes of logical coordinates, per axis:
// device = logical * scale + offset.
struct DeviceTransform {
    double sx = 1, sy = 1, dx = 0, dy = 0;
    Point apply(Point p) const;
    Rect apply(Rect r) const;
    // A length along both axes (pen widths): scaled by the mean of |sx| and |sy|.
    int length(int logical) const;
};
DeviceTransform deviceTransform(const Mapping& mapping);

struct Bitmap {
    int width = 0, height = 0;
    std::vector<Rgb> pixels;  // row by row, top row first
    Bitmap() = default;
    Bitmap(int w, int h, Rgb fill = 0xffffff)
        : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill) {}
    Rgb& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    Rgb at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

class Metafile;

class Canvas {
  public:
    virtual ~Canvas() = default;

    virtual void setMapping(const Mapping& mapping) = 0;
    virtual Mapping mapping() const = 0;
    // Size of the drawing surface in device pixels.
    virtual Size deviceSize() const = 0;

    virtual void save() = 0;     // pushes pen, brush, font, colours, modes, mapping, clip
    virtual void restore() = 0;  // pops what save pushed
    virtual void setClip(std::optional<Rect> logicalRect) = 0;

    virtual void setPen(const Pen& pen) = 0;
    virtual void setBrush(const Brush& brush) = 0;
    virtual void setFont(const Font& font) = 0;
    virtual void setTextAlign(unsigned align) = 0;
    virtual void setTextColor(Rgb color) = 0;
    virtual void setBackgroundColor(Rgb color) = 0;
    virtual void setTransparentBackground(bool transparent) = 0;
    virtual void setRasterOp(RasterOp op) = 0;

    virtual void moveTo(Point p) = 0;
    virtual void lineTo(Point p) = 0;  // draws from the current position, which moves to p
    virtual void polyline(std::span<const Point> points) = 0;
    virtual void rectangle(Rect r) = 0;  // outline with the pen, inside with the brush
    virtual void fillRect(Rect r, Rgb color) = 0;
    virtual void ellipse(Rect r) = 0;
    virtual void polygon(std::span<const Point> points) = 0;
    // Text at p (or at the current position with AlignUpdateCP), clipped to
    // clip when given.
    virtual void textOut(Point p, std::string_view text, const Rect* clip = nullptr) = 0;
    virtual Size textExtent(std::string_view text) = 0;  // logical units
    virtual void setPixel(Point p, Rgb color) = 0;
    // The bitmap stretched into the logical rectangle.
    virtual void drawBitmap(const Bitmap& bitmap, Rect dest) = 0;
    // Copies a logical rectangle of what is drawn into a bitmap (device pixels).
    virtual Bitmap grab(Rect source) = 0;

    // Replays the metafile scaled so that its extent fills dest.
    void play(const Metafile& metafile, Rect dest);
};

// One recorded drawing operation.
namespace op {
struct SetPen {
    Pen pen;
};
struct SetBrush {
    Brush brush;
};
struct SetFont {
    Font font;
};
struct SetTextAlign {
    unsigned align;
};
struct SetTextColor {
    Rgb color;
};
struct SetBackgroundColor {
    Rgb color;
};
struct SetTransparentBackground {
    bool transparent;
};
struct SetRasterOp {
    RasterOp op;
};
struct SetClip {
    std::optional<Rect> rect;
};
struct Save {};
struct Restore {};
struct MoveTo {
    Point p;
};
struct LineTo {
    Point p;
};
struct Polyline {
    std::vector<Point> points;
};
struct Rectangle {
    Rect r;
};
struct FillRect {
    Rect r;
    Rgb color;
};
struct Ellipse {
    Rect r;
};
struct Polygon {
    std::vector<Point> points;
};
struct TextOut {
    Point p;
    std::string text;
    std::optional<Rect> clip;
};
struct SetPixel {
    Point p;
    Rgb color;
};
struct DrawBitmap {
    Bitmap bitmap;
    Rect dest;
};
}  // namespace op

using DrawOp =
    std::variant<op::SetPen, op::SetBrush, op::SetFont, op::SetTextAlign, op::SetTextColor,
                 op::SetBackgroundColor, op::SetTransparentBackground, op::SetRasterOp, op::SetClip,
                 op::Save, op::Restore, op::MoveTo, op::LineTo, op::Polyline, op::Rectangle,
                 op::FillRect, op::Ellipse, op::Polygon, op::TextOut, op::SetPixel, op::DrawBitmap>;

// An immutable recorded display list in logical coordinates with its extent.
class Metafile {
  public:
    Metafile(std::vector<DrawOp> ops, Rect extent) : ops_(std::move(ops)), extent_(extent) {}
    const std::vector<DrawOp>& ops() const { return ops_; }
    Rect extent() const { return extent_; }

  private:
    std::vector<DrawOp> ops_;
    Rect extent_;
};

// A canvas that records what is drawn on it. Its device space is the extent
// given at construction (for the program's plots 0..1400 x 0..1000); with a
// mapping set, coordinates are recorded as mapped into it. close() hands over
// what was recorded so far and starts an empty recording. A recorder has no
// pixels: textExtent estimates from the font height (half the height per
// character) and grab gives a white bitmap.
class MetafileRecorder : public Canvas {
  public:
    explicit MetafileRecorder(Rect extent);
    ~MetafileRecorder() override;

    std::shared_ptr<const Metafile> close();
    // Room for this many operations before the list grows again: a picture
    // drawn anew records about as many operations as the last time.
    void reserve(std::size_t ops);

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
    // Records the operation with its coordinates mapped into the extent,
    // constructed in its place in the list.
    template <class Op>
    void record(Op&& op);

    struct State {
        Mapping mapping;
        Font font;
    };
    std::vector<DrawOp> ops_;
    Rect extent_;
    Mapping mapping_;
    Font font_;
    std::vector<State> saved_;
};

// The operation with its coordinates, font height and pen width carried
// through the transform.
DrawOp transformed(const DrawOp& op, const DeviceTransform& transform);

}  // namespace platform
