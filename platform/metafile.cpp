// Recorded drawing: the metafile recorder, the mapping of logical
// coordinates, and the replay of a metafile scaled into a rectangle.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <utility>
#include <variant>

#include "platform/canvas.h"

namespace platform {

namespace {

// Halves round away from zero, so 2.5 becomes 3 and -2.5 becomes -3, and a shape mirrored about
// the origin stays symmetric.
int rounded(double v) {
    return static_cast<int>(std::lround(v));
}

// Inherits the call operator of each lambda given to it, so that std::visit picks the lambda by
// the type of operation held.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

}  // namespace

Point DeviceTransform::apply(Point p) const {
    return {rounded(p.x * sx + dx), rounded(p.y * sy + dy)};
}

// Maps the two corners without sorting them: under a negative scale the result has left greater
// than right. Each edge is rounded by itself from its own coordinate, so rectangles that share an
// edge still share it after mapping.
Rect DeviceTransform::apply(Rect r) const {
    const Point a = apply(Point{r.left, r.top});
    const Point b = apply(Point{r.right, r.bottom});
    return {a.x, a.y, b.x, b.y};
}

int DeviceTransform::length(int logical) const {
    if (logical <= 0) {
        return logical;
    }
    return std::max(1, rounded(logical * (std::abs(sx) + std::abs(sy)) / 2));
}

DeviceTransform deviceTransform(const Mapping& m) {
    if (m.mode == MapMode::Pixels) {
        return {};
    }
    // A zero window extent counts as 1, which keeps the divisions below defined.
    const double wx = m.windowExt.cx ? m.windowExt.cx : 1;
    const double wy = m.windowExt.cy ? m.windowExt.cy : 1;
    DeviceTransform t;
    t.sx = m.viewportExt.cx / wx;
    t.sy = m.viewportExt.cy / wy;
    // The smaller scale serves both axes so the whole window fits, and each axis keeps its sign so
    // a flipped axis stays flipped. Scales of 2 and -3 become 2 and -2.
    if (m.mode == MapMode::Isotropic) {
        const double s = std::min(std::abs(t.sx), std::abs(t.sy));
        t.sx = std::copysign(s, t.sx);
        t.sy = std::copysign(s, t.sy);
    }
    // The centre of the window lands on the centre of the viewport; for the
    // anisotropic mapping this is the same as corner on corner.
    t.dx = m.viewportOrg.x + m.viewportExt.cx / 2.0 - (m.windowOrg.x + wx / 2.0) * t.sx;
    // With window 0 to 100, viewport 0 to 200 and an isotropic scale of 1, dy is 0 + 100 - 50 * 1
    // = 50, so the window lands on 50 to 150, centred in the viewport.
    t.dy = m.viewportOrg.y + m.viewportExt.cy / 2.0 - (m.windowOrg.y + wy / 2.0) * t.sy;
    return t;
}

namespace {

// What the transform makes of each part of an operation.
Pen mapped(Pen pen, const DeviceTransform& t) {
    pen.width = t.length(pen.width);
    return pen;
}

// Follows the vertical scale alone and keeps the sign of the height, since negative and positive
// heights are distinct requests. At a scale of 0.5, -12 becomes -6; a nonzero height never reaches
// 0, which is itself left as it is.
void mapHeight(Font& font, const DeviceTransform& t) {
    if (font.height != 0) {
        const int h = std::max(1, rounded(std::abs(font.height * t.sy)));
        font.height = font.height < 0 ? -h : h;
    }
}

std::optional<Rect> mapped(const std::optional<Rect>& r, const DeviceTransform& t) {
    return r ? std::optional<Rect>(t.apply(*r)) : std::nullopt;
}

// Carries the operation through the transform where it lies, so that the
// points, text and bitmap it holds are neither copied nor reallocated.
void transformInPlace(DrawOp& target, const DeviceTransform& t) {
    // The last, generic case takes the operations without geometry, because an exact match wins
    // over it. A new operation that holds coordinates needs its own case here, or it compiles and
    // passes through unmapped.
    std::visit(Overloaded{
                   [&](op::SetPen& o) { o.pen = mapped(o.pen, t); },
                   [&](op::SetFont& o) { mapHeight(o.font, t); },
                   [&](op::SetClip& o) { o.rect = mapped(o.rect, t); },
                   [&](op::MoveTo& o) { o.p = t.apply(o.p); },
                   [&](op::LineTo& o) { o.p = t.apply(o.p); },
                   [&](op::Polyline& o) {
                       for (Point& p : o.points) {
                           p = t.apply(p);
                       }
                   },
                   [&](op::Polygon& o) {
                       for (Point& p : o.points) {
                           p = t.apply(p);
                       }
                   },
                   [&](op::Rectangle& o) { o.r = t.apply(o.r); },
                   [&](op::FillRect& o) { o.r = t.apply(o.r); },
                   [&](op::Ellipse& o) { o.r = t.apply(o.r); },
                   [&](op::TextOut& o) {
                       o.p = t.apply(o.p);
                       o.clip = mapped(o.clip, t);
                   },
                   [&](op::SetPixel& o) { o.p = t.apply(o.p); },
                   [&](op::DrawBitmap& o) { o.dest = t.apply(o.dest); },
                   [](auto&) {},
               },
               target);
}

}  // namespace

DrawOp transformed(const DrawOp& source, const DeviceTransform& t) {
    DrawOp out = source;
    transformInPlace(out, t);
    return out;
}

// Replays through the canvas's own drawing methods, so a mapping already set on the canvas applies
// on top of the scaling into dest. With an extent of 0 to 100 and a dest of 10 to 60 across, the
// scale is 0.5 and the offset 10, so x = 40 is drawn at 30.
void Canvas::play(const Metafile& metafile, Rect dest) {
    const Rect ext = metafile.extent();
    if (ext.width() == 0 || ext.height() == 0) {
        return;
    }
    // Each axis scales on its own, so the extent fills dest exactly. When dest equals the extent,
    // the scales are 1 and the offsets 0, and coordinates pass unchanged.
    const DeviceTransform t = deviceTransform({MapMode::Anisotropic,
                                               {ext.left, ext.top},
                                               {ext.width(), ext.height()},
                                               {dest.left, dest.top},
                                               {dest.width(), dest.height()}});
    // The mapped points of one polyline or polygon, reused from one to the next.
    std::vector<Point> points;
    // The returned span views the shared vector and holds only until the next call, so it must be
    // used up by the drawing call it is passed to.
    const auto mappedPoints = [&](const std::vector<Point>& in) -> std::span<const Point> {
        points.clear();
        for (Point p : in) {
            points.push_back(t.apply(p));
        }
        return points;
    };
    // Keeps the pens, fonts and clips set during the replay from leaking into the caller's state.
    save();
    for (const DrawOp& recorded : metafile.ops()) {
        // There is no generic case here, so an operation type added to the variant fails to
        // compile until the replay handles it.
        std::visit(Overloaded{
                       [&](const op::SetPen& o) { setPen(mapped(o.pen, t)); },
                       [&](const op::SetBrush& o) { setBrush(o.brush); },
                       [&](const op::SetFont& o) {
                           // The recorded operation is const and may be replayed again at another
                           // size, so the height is mapped in a copy.
                           Font font = o.font;
                           mapHeight(font, t);
                           setFont(font);
                       },
                       [&](const op::SetTextAlign& o) { setTextAlign(o.align); },
                       [&](const op::SetTextColor& o) { setTextColor(o.color); },
                       [&](const op::SetBackgroundColor& o) { setBackgroundColor(o.color); },
                       [&](const op::SetTransparentBackground& o) {
                           setTransparentBackground(o.transparent);
                       },
                       [&](const op::SetRasterOp& o) { setRasterOp(o.op); },
                       [&](const op::SetClip& o) { setClip(mapped(o.rect, t)); },
                       [&](const op::Save&) { save(); },
                       [&](const op::Restore&) { restore(); },
                       [&](const op::MoveTo& o) { moveTo(t.apply(o.p)); },
                       [&](const op::LineTo& o) { lineTo(t.apply(o.p)); },
                       [&](const op::Polyline& o) { polyline(mappedPoints(o.points)); },
                       [&](const op::Rectangle& o) { rectangle(t.apply(o.r)); },
                       [&](const op::FillRect& o) { fillRect(t.apply(o.r), o.color); },
                       [&](const op::Ellipse& o) { ellipse(t.apply(o.r)); },
                       [&](const op::Polygon& o) { polygon(mappedPoints(o.points)); },
                       [&](const op::TextOut& o) {
                           // textOut takes the clip by pointer, so the mapped rectangle needs a
                           // name that lives through the call.
                           const std::optional<Rect> clip = mapped(o.clip, t);
                           textOut(t.apply(o.p), o.text, clip ? &*clip : nullptr);
                       },
                       [&](const op::SetPixel& o) { setPixel(t.apply(o.p), o.color); },
                       [&](const op::DrawBitmap& o) { drawBitmap(o.bitmap, t.apply(o.dest)); },
                   },
                   recorded);
    }
    // Pairs with the save before the loop, provided that the recorded saves and restores balance.
    restore();
}

MetafileRecorder::MetafileRecorder(Rect extent) : extent_(extent) {}

MetafileRecorder::~MetafileRecorder() = default;

// Takes the operations out and leaves an empty list, so further recording starts a new metafile.
// The mapping, the font and the saved states carry over.
std::shared_ptr<const Metafile> MetafileRecorder::close() {
    return std::make_shared<const Metafile>(std::exchange(ops_, {}), extent_);
}

void MetafileRecorder::reserve(std::size_t ops) {
    ops_.reserve(ops);
}

// Stores the operation, then maps it in place with the mapping in force now. The metafile thus
// holds device coordinates and needs no mapping operations of its own. Save and Restore bypass
// this, as they carry nothing to map.
template <class Op>
void MetafileRecorder::record(Op&& op) {
    DrawOp& added = ops_.emplace_back(std::forward<Op>(op));
    if (mapping_.mode != MapMode::Pixels) {
        transformInPlace(added, deviceTransform(mapping_));
    }
}

// Affects only operations recorded afterwards; those already stored have been mapped.
void MetafileRecorder::setMapping(const Mapping& mapping) {
    mapping_ = mapping;
}
Mapping MetafileRecorder::mapping() const {
    return mapping_;
}
Size MetafileRecorder::deviceSize() const {
    return {extent_.width(), extent_.height()};
}

// The recorder needs its own copy of the mapping and the font, as both influence later calls here,
// while the recorded Save covers the canvas that replays.
void MetafileRecorder::save() {
    saved_.push_back({mapping_, font_});
    ops_.push_back(op::Save{});
}

void MetafileRecorder::restore() {
    // Checked before anything changes, so a failed call records nothing and the stack is not read
    // while empty.
    if (saved_.empty()) {
        throw std::logic_error("MetafileRecorder::restore without a matching save");
    }
    mapping_ = saved_.back().mapping;
    font_ = saved_.back().font;
    saved_.pop_back();
    ops_.push_back(op::Restore{});
}

void MetafileRecorder::setClip(std::optional<Rect> logicalRect) {
    record(op::SetClip{logicalRect});
}
void MetafileRecorder::setPen(const Pen& pen) {
    record(op::SetPen{pen});
}
void MetafileRecorder::setBrush(const Brush& brush) {
    record(op::SetBrush{brush});
}
void MetafileRecorder::setFont(const Font& font) {
    // Kept in logical units for textExtent; only the recorded copy is mapped.
    font_ = font;
    record(op::SetFont{font});
}
void MetafileRecorder::setTextAlign(unsigned align) {
    record(op::SetTextAlign{align});
}
void MetafileRecorder::setTextColor(Rgb color) {
    record(op::SetTextColor{color});
}
void MetafileRecorder::setBackgroundColor(Rgb color) {
    record(op::SetBackgroundColor{color});
}
void MetafileRecorder::setTransparentBackground(bool transparent) {
    record(op::SetTransparentBackground{transparent});
}
void MetafileRecorder::setRasterOp(RasterOp rop) {
    record(op::SetRasterOp{rop});
}
void MetafileRecorder::moveTo(Point p) {
    record(op::MoveTo{p});
}
void MetafileRecorder::lineTo(Point p) {
    record(op::LineTo{p});
}
void MetafileRecorder::polyline(std::span<const Point> points) {
    // The span only borrows the caller's points, so they are copied to outlast the call.
    record(op::Polyline{{points.begin(), points.end()}});
}
void MetafileRecorder::rectangle(Rect r) {
    record(op::Rectangle{r});
}
void MetafileRecorder::fillRect(Rect r, Rgb color) {
    record(op::FillRect{r, color});
}
void MetafileRecorder::ellipse(Rect r) {
    record(op::Ellipse{r});
}
void MetafileRecorder::polygon(std::span<const Point> points) {
    record(op::Polygon{{points.begin(), points.end()}});
}
void MetafileRecorder::textOut(Point p, std::string_view text, const Rect* clip) {
    // Text and clip are copied, since the view and the pointer need not be valid at replay.
    record(op::TextOut{p, std::string(text), clip ? std::optional<Rect>(*clip) : std::nullopt});
}

// Estimates without a real font: each byte counts as half the font height. Five bytes at height
// -12 give 30 by 12 logical units. A UTF-8 character of several bytes counts once for each byte.
Size MetafileRecorder::textExtent(std::string_view text) {
    const int height = std::abs(font_.height);
    return {rounded(static_cast<double>(text.size()) * height / 2.0), height};
}

void MetafileRecorder::setPixel(Point p, Rgb color) {
    record(op::SetPixel{p, color});
}
void MetafileRecorder::drawBitmap(const Bitmap& bitmap, Rect dest) {
    record(op::DrawBitmap{bitmap, dest});
}

// Reads back no pixels, as a recording has none: the bitmap only has the device size of the source
// area. The absolute values cover mappings that flip an axis.
Bitmap MetafileRecorder::grab(Rect source) {
    const Rect device = deviceTransform(mapping_).apply(source);
    return Bitmap(std::abs(device.width()), std::abs(device.height()));
}

}  // namespace platform
