#include "platform/qt/painter_canvas.h"

#include <QFontMetrics>
#include <QPen>
#include <algorithm>
#include <cmath>

#include "platform/qt/bitmap_image.h"

namespace platform::qt {

namespace {

Qt::PenStyle qtPenStyle(PenStyle style) {
    switch (style) {
        case PenStyle::Solid:
            return Qt::SolidLine;
        case PenStyle::Dash:
            return Qt::DashLine;
        case PenStyle::Dot:
            return Qt::DotLine;
        case PenStyle::DashDot:
            return Qt::DashDotLine;
        case PenStyle::DashDotDot:
            return Qt::DashDotDotLine;
        case PenStyle::Null:
            return Qt::NoPen;
    }
    return Qt::SolidLine;
}

QFont::StyleHint styleHintFor(const QString& face) {
    const QString lower = face.toLower();
    if (lower.contains("courier") || lower.contains("mono")) {
        return QFont::TypeWriter;
    }
    if (lower.contains("arial") || lower.contains("helvetica") || lower.contains("sans") ||
        lower.contains("tahoma") || lower.contains("verdana")) {
        return QFont::SansSerif;
    }
    return QFont::Serif;
}

// The em height of text is never below this many pixels, however small the
// window scales the drawing: smaller text can no longer be read.
constexpr int kSmallestTextPixels = 8;

// The plots allot a digit about 0.44 of the character cell, the proportion of
// a Times-like face; a wider face is narrowed to it, so that numbers keep
// clear of the texts placed beside them.
constexpr double kDigitWidthPerCell = 0.44;

int rounded(double value) {
    return static_cast<int>(std::lround(value));
}

}  // namespace

PainterCanvas::PainterCanvas(std::shared_ptr<PaintSurface> surface)
    : surface_(std::move(surface)) {}

void PainterCanvas::setMapping(const Mapping& mapping) {
    state_.mapping = mapping;
    transform_ = deviceTransform(mapping);
    fontValid_ = false;
}

Mapping PainterCanvas::mapping() const {
    return state_.mapping;
}

Size PainterCanvas::deviceSize() const {
    const QSize size = surface_->size();
    return {size.width(), size.height()};
}

void PainterCanvas::save() {
    saved_.push_back(state_);
}

void PainterCanvas::restore() {
    if (saved_.empty()) {
        return;
    }
    State state = saved_.back();
    saved_.pop_back();
    setMapping(state.mapping);
    state_ = state;
}

void PainterCanvas::setClip(std::optional<Rect> logicalRect) {
    state_.clip = logicalRect ? std::optional(deviceRect(*logicalRect)) : std::nullopt;
}

void PainterCanvas::setPen(const Pen& pen) {
    state_.pen = pen;
}
void PainterCanvas::setBrush(const Brush& brush) {
    state_.brush = brush;
}

void PainterCanvas::setFont(const Font& font) {
    state_.font = font;
    fontValid_ = false;
}

void PainterCanvas::setTextAlign(unsigned align) {
    state_.align = align;
}
void PainterCanvas::setTextColor(Rgb color) {
    state_.textColor = color;
}
void PainterCanvas::setBackgroundColor(Rgb color) {
    state_.backgroundColor = color;
}
void PainterCanvas::setTransparentBackground(bool transparent) {
    state_.transparent = transparent;
}
void PainterCanvas::setRasterOp(RasterOp op) {
    state_.rasterOp = op;
}

QPoint PainterCanvas::device(Point p) const {
    const Point d = transform_.apply(p);
    return {d.x, d.y};
}

// A device rectangle holding the pixels from the left/top corner up to, but
// not including, the right/bottom one.
QRect PainterCanvas::deviceRect(Rect r) const {
    const QPoint a = device({r.left, r.top});
    const QPoint b = device({r.right, r.bottom});
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QSize(std::abs(b.x() - a.x()), std::abs(b.y() - a.y())));
}

std::vector<QPoint> PainterCanvas::devicePoints(std::span<const Point> points) const {
    std::vector<QPoint> result;
    result.reserve(points.size());
    for (const Point& p : points) {
        result.push_back(device(p));
    }
    return result;
}

// Font heights are logical units mapped through the vertical scale to device
// pixels, so the glyphs keep their shape under anisotropic mapping, with an em
// of at least kSmallestTextPixels. A positive height is the character cell, a
// negative one the em height.
QFont PainterCanvas::qtFont() {
    if (fontValid_) {
        return font_;
    }
    const Font& font = state_.font;
    const QString face = QString::fromStdString(font.face);
    QFont qfont(face);
    qfont.setStyleHint(styleHintFor(face));
    qfont.setWeight(static_cast<QFont::Weight>(std::clamp(font.weight, 1, 1000)));
    qfont.setItalic(font.italic);
    const int height = std::max(1, rounded(std::abs(font.height * transform_.sy)));
    qfont.setPixelSize(height);
    if (font.height > 0) {
        const int cell = QFontMetrics(qfont).height();
        if (cell > 0 && cell != height) {
            qfont.setPixelSize(std::max(1, rounded(double(height) * height / cell)));
        }
    }
    qfont.setPixelSize(std::max(kSmallestTextPixels, qfont.pixelSize()));
    const double digit = QFontMetricsF(qfont).horizontalAdvance(QLatin1Char('0'));
    const double allotted = kDigitWidthPerCell * QFontMetricsF(qfont).height();
    if (digit > allotted) {
        qfont.setStretch(std::max(50, static_cast<int>(100 * allotted / digit)));
    }
    font_ = qfont;
    fontValid_ = true;
    return font_;
}

void PainterCanvas::drawFigure(const std::function<void(QPainter&)>& draw) {
    const State state = state_;
    const bool invert = state.rasterOp == RasterOp::Invert;
    QPen pen(Qt::NoPen);
    if (state.pen.style != PenStyle::Null) {
        const int width = transform_.length(state.pen.width);
        pen = QPen(QColor(invert ? qRgb(255, 255, 255) : qtColor(state.pen.color)),
                   width <= 1 ? 0 : width, qtPenStyle(state.pen.style), Qt::FlatCap, Qt::MiterJoin);
    }
    QBrush brush(Qt::NoBrush);
    if (!state.brush.hollow) {
        brush = QBrush(QColor(invert ? qRgb(255, 255, 255) : qtColor(state.brush.color)));
    }
    surface_->paint([&](QPainter& painter) {
        if (state.clip) {
            painter.setClipRect(*state.clip);
        }
        if (invert) {
            // Exclusive or with white turns every pixel into its complement, so
            // the same figure drawn again restores the picture.
            painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        }
        // A painter compares a new brush by identity only; an equal one set
        // again would count as a change.
        painter.setPen(pen);
        if (painter.brush() != brush) {
            painter.setBrush(brush);
        }
        draw(painter);
    });
}

void PainterCanvas::drawPlain(const std::function<void(QPainter&)>& draw) {
    const std::optional<QRect> clip = state_.clip;
    surface_->paint([&](QPainter& painter) {
        if (clip) {
            painter.setClipRect(*clip);
        }
        draw(painter);
    });
}

void PainterCanvas::moveTo(Point p) {
    state_.current = p;
}

void PainterCanvas::lineTo(Point p) {
    const QPoint from = device(state_.current);
    const QPoint to = device(p);
    state_.current = p;
    drawFigure([&](QPainter& painter) { painter.drawLine(from, to); });
}

void PainterCanvas::polyline(std::span<const Point> points) {
    if (points.size() < 2) {
        return;
    }
    const std::vector<QPoint> device = devicePoints(points);
    drawFigure([&](QPainter& painter) {
        painter.drawPolyline(device.data(), static_cast<int>(device.size()));
    });
}

// The outline runs along the rectangle's inner edge: the right and bottom
// coordinates are excluded, as for every rectangle of the program.
void PainterCanvas::rectangle(Rect r) {
    const QRect box = deviceRect(r);
    if (box.width() < 1 || box.height() < 1) {
        return;
    }
    drawFigure([&](QPainter& painter) {
        painter.drawRect(box.x(), box.y(), box.width() - 1, box.height() - 1);
    });
}

void PainterCanvas::fillRect(Rect r, Rgb color) {
    const QRect box = deviceRect(r);
    drawPlain([&](QPainter& painter) { painter.fillRect(box, QColor(qtColor(color))); });
}

// The box keeps the scaled size of the logical one wherever it lies, so that
// equal symbols come out equal; rounding both corners on their own would
// make them a pixel wider or narrower by position.
void PainterCanvas::ellipse(Rect r) {
    const QRect corners = deviceRect(r);
    const QSize size(rounded(std::abs((r.right - r.left) * transform_.sx)),
                     rounded(std::abs((r.bottom - r.top) * transform_.sy)));
    const QRect box(corners.topLeft(), size);
    if (box.width() < 1 || box.height() < 1) {
        return;
    }
    drawFigure([&](QPainter& painter) {
        painter.drawEllipse(box.x(), box.y(), box.width() - 1, box.height() - 1);
    });
}

void PainterCanvas::polygon(std::span<const Point> points) {
    if (points.size() < 2) {
        return;
    }
    const std::vector<QPoint> device = devicePoints(points);
    drawFigure([&](QPainter& painter) {
        painter.drawPolygon(device.data(), static_cast<int>(device.size()), Qt::OddEvenFill);
    });
}

void PainterCanvas::textOut(Point p, std::string_view text, const Rect* clip) {
    const QString string = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    const QFont font = qtFont();
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(string);
    const bool updateCP = state_.align & AlignUpdateCP;
    const Point at = updateCP ? state_.current : p;

    int x = 0;
    const unsigned horizontal = state_.align & AlignCenter;
    if (horizontal == AlignRight) {
        x = -width;
    } else if (horizontal == AlignCenter) {
        x = -width / 2;
    }
    int baseline = metrics.ascent();
    const unsigned vertical = state_.align & AlignBaseline;
    if (vertical == AlignBaseline) {
        baseline = 0;
    } else if (vertical == AlignBottom) {
        baseline = -metrics.descent();
    }
    if (updateCP && horizontal != AlignCenter) {
        // The current position moves past the text: to its right end when
        // the text starts there, to its left end when the text ends there.
        const int advance = rounded(width / std::abs(transform_.sx));
        state_.current.x += horizontal == AlignRight ? -advance : advance;
    }

    const int indent = state_.mapping.mode == MapMode::Pixels ? pixelTextIndent_ : 0;
    std::optional<QRect> textClip = state_.clip;
    if (clip) {
        const QRect own = deviceRect(*clip).translated(indent, 0);
        textClip = textClip ? textClip->intersected(own) : own;
    }
    const QPoint origin = device(at) + QPoint(indent, 0);
    const double angle = -state_.font.escapement / 10.0;
    const QColor textColor(qtColor(state_.textColor));
    const QColor background(qtColor(state_.backgroundColor));
    const bool opaque = !state_.transparent;
    surface_->paint([&](QPainter& painter) {
        if (textClip) {
            painter.setClipRect(*textClip);
        }
        painter.translate(origin);
        painter.rotate(angle);
        if (opaque) {
            painter.fillRect(QRect(x, baseline - metrics.ascent(), width, metrics.height()),
                             background);
        }
        painter.setFont(font);
        painter.setPen(textColor);
        painter.drawText(QPoint(x, baseline), string);
    });
}

Size PainterCanvas::textExtent(std::string_view text) {
    const QString string = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    const QFontMetrics metrics(qtFont());
    return {rounded(metrics.horizontalAdvance(string) / std::abs(transform_.sx)),
            rounded(metrics.height() / std::abs(transform_.sy))};
}

void PainterCanvas::setPixel(Point p, Rgb color) {
    const QPoint at = device(p);
    drawPlain([&](QPainter& painter) {
        painter.fillRect(QRect(at, QSize(1, 1)), QColor(qtColor(color)));
    });
}

void PainterCanvas::drawBitmap(const Bitmap& bitmap, Rect dest) {
    if (bitmap.width <= 0 || bitmap.height <= 0) {
        return;
    }
    const QImage image = imageOf(bitmap);
    const QRect box = deviceRect(dest);
    drawPlain([&](QPainter& painter) { painter.drawImage(box, image); });
}

Bitmap PainterCanvas::grab(Rect source) {
    const QRect box = deviceRect(source);
    const QImage copy = surface_->copy(box);
    if (copy.isNull()) {
        return Bitmap(box.width(), box.height());
    }
    return bitmapOf(copy);
}

}  // namespace platform::qt
