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

int rounded(double v) {
    return static_cast<int>(std::lround(v));
}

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
    const double wx = m.windowExt.cx ? m.windowExt.cx : 1;
    const double wy = m.windowExt.cy ? m.windowExt.cy : 1;
    DeviceTransform t;
    t.sx = m.viewportExt.cx / wx;
    t.sy = m.viewportExt.cy / wy;
    if (m.mode == MapMode::Isotropic) {
        const double s = std::min(std::abs(t.sx), std::abs(t.sy));
        t.sx = std::copysign(s, t.sx);
        t.sy = std::copysign(s, t.sy);
    }
    // The centre of the window lands on the centre of the viewport; for the
    // anisotropic mapping this is the same as corner on corner.
    t.dx = m.viewportOrg.x + m.viewportExt.cx / 2.0 - (m.windowOrg.x + wx / 2.0) * t.sx;
    t.dy = m.viewportOrg.y + m.viewportExt.cy / 2.0 - (m.windowOrg.y + wy / 2.0) * t.sy;
    return t;
}

DrawOp transformed(const DrawOp& source, const DeviceTransform& t) {
    const auto points = [&](const std::vector<Point>& in) {
        std::vector<Point> out;
        out.reserve(in.size());
        for (Point p : in) {
            out.push_back(t.apply(p));
        }
        return out;
    };
    return std::visit(
        Overloaded{
            [&](const op::SetPen& o) -> DrawOp {
                Pen pen = o.pen;
                pen.width = t.length(pen.width);
                return op::SetPen{pen};
            },
            [&](const op::SetFont& o) -> DrawOp {
                Font font = o.font;
                if (font.height != 0) {
                    const int h = std::max(1, rounded(std::abs(font.height * t.sy)));
                    font.height = font.height < 0 ? -h : h;
                }
                return op::SetFont{font};
            },
            [&](const op::SetClip& o) -> DrawOp {
                return op::SetClip{o.rect ? std::optional<Rect>(t.apply(*o.rect)) : std::nullopt};
            },
            [&](const op::MoveTo& o) -> DrawOp { return op::MoveTo{t.apply(o.p)}; },
            [&](const op::LineTo& o) -> DrawOp { return op::LineTo{t.apply(o.p)}; },
            [&](const op::Polyline& o) -> DrawOp { return op::Polyline{points(o.points)}; },
            [&](const op::Polygon& o) -> DrawOp { return op::Polygon{points(o.points)}; },
            [&](const op::Rectangle& o) -> DrawOp { return op::Rectangle{t.apply(o.r)}; },
            [&](const op::FillRect& o) -> DrawOp {
                return op::FillRect{t.apply(o.r), o.color};
            },
            [&](const op::Ellipse& o) -> DrawOp { return op::Ellipse{t.apply(o.r)}; },
            [&](const op::TextOut& o) -> DrawOp {
                return op::TextOut{t.apply(o.p), o.text,
                                   o.clip ? std::optional<Rect>(t.apply(*o.clip)) : std::nullopt};
            },
            [&](const op::SetPixel& o) -> DrawOp {
                return op::SetPixel{t.apply(o.p), o.color};
            },
            [&](const op::DrawBitmap& o) -> DrawOp {
                return op::DrawBitmap{o.bitmap, t.apply(o.dest)};
            },
            [&](const auto& o) -> DrawOp { return o; },
        },
        source);
}

void Canvas::play(const Metafile& metafile, Rect dest) {
    const Rect ext = metafile.extent();
    if (ext.width() == 0 || ext.height() == 0) {
        return;
    }
    const DeviceTransform t = deviceTransform({MapMode::Anisotropic,
                                               {ext.left, ext.top},
                                               {ext.width(), ext.height()},
                                               {dest.left, dest.top},
                                               {dest.width(), dest.height()}});
    save();
    for (const DrawOp& recorded : metafile.ops()) {
        std::visit(
            Overloaded{
                [&](const op::SetPen& o) { setPen(o.pen); },
                [&](const op::SetBrush& o) { setBrush(o.brush); },
                [&](const op::SetFont& o) { setFont(o.font); },
                [&](const op::SetTextAlign& o) { setTextAlign(o.align); },
                [&](const op::SetTextColor& o) { setTextColor(o.color); },
                [&](const op::SetBackgroundColor& o) { setBackgroundColor(o.color); },
                [&](const op::SetTransparentBackground& o) {
                    setTransparentBackground(o.transparent);
                },
                [&](const op::SetRasterOp& o) { setRasterOp(o.op); },
                [&](const op::SetClip& o) { setClip(o.rect); },
                [&](const op::Save&) { save(); },
                [&](const op::Restore&) { restore(); },
                [&](const op::MoveTo& o) { moveTo(o.p); },
                [&](const op::LineTo& o) { lineTo(o.p); },
                [&](const op::Polyline& o) { polyline(o.points); },
                [&](const op::Rectangle& o) { rectangle(o.r); },
                [&](const op::FillRect& o) { fillRect(o.r, o.color); },
                [&](const op::Ellipse& o) { ellipse(o.r); },
                [&](const op::Polygon& o) { polygon(o.points); },
                [&](const op::TextOut& o) { textOut(o.p, o.text, o.clip ? &*o.clip : nullptr); },
                [&](const op::SetPixel& o) { setPixel(o.p, o.color); },
                [&](const op::DrawBitmap& o) { drawBitmap(o.bitmap, o.dest); },
            },
            transformed(recorded, t));
    }
    restore();
}

MetafileRecorder::MetafileRecorder(Rect extent) : extent_(extent) {}

MetafileRecorder::~MetafileRecorder() = default;

std::shared_ptr<const Metafile> MetafileRecorder::close() {
    return std::make_shared<const Metafile>(std::exchange(ops_, {}), extent_);
}

void MetafileRecorder::record(DrawOp op) {
    if (mapping_.mode == MapMode::Pixels) {
        ops_.push_back(std::move(op));
    } else {
        ops_.push_back(transformed(op, deviceTransform(mapping_)));
    }
}

void MetafileRecorder::setMapping(const Mapping& mapping) {
    mapping_ = mapping;
}
Mapping MetafileRecorder::mapping() const {
    return mapping_;
}
Size MetafileRecorder::deviceSize() const {
    return {extent_.width(), extent_.height()};
}

void MetafileRecorder::save() {
    saved_.push_back({mapping_, font_});
    ops_.push_back(op::Save{});
}

void MetafileRecorder::restore() {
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
    record(op::TextOut{p, std::string(text), clip ? std::optional<Rect>(*clip) : std::nullopt});
}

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

Bitmap MetafileRecorder::grab(Rect source) {
    const Rect device = deviceTransform(mapping_).apply(source);
    return Bitmap(std::abs(device.width()), std::abs(device.height()));
}

}  // namespace platform
