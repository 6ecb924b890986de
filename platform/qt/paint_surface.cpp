#include "platform/qt/paint_surface.h"

namespace platform::qt {

ImageSurface::ImageSurface(std::shared_ptr<GuardedImage> image, std::function<void()> changed)
    : image_(std::move(image)), changed_(std::move(changed)) {}

QSize ImageSurface::size() const {
    std::lock_guard lock(image_->mutex);
    return image_->image.size();
}

void ImageSurface::paint(const std::function<void(QPainter&)>& draw) {
    {
        std::lock_guard lock(image_->mutex);
        if (image_->image.isNull()) {
            return;
        }
        QPainter painter(&image_->image);
        draw(painter);
    }
    if (changed_) {
        changed_();
    }
}

QImage ImageSurface::copy(const QRect& rect) {
    std::lock_guard lock(image_->mutex);
    return image_->image.copy(rect);
}

PainterSurface::PainterSurface(QPainter& painter, QSize size) : painter_(painter), size_(size) {}

// The painter is brought back to device coordinates, no clip and plain
// painting only where the last operation left it otherwise: every change of
// its state costs a paint engine that records (an SVG generator writes a new
// group for it), so a run of figures in one pen and brush stays one group.
void PainterSurface::paint(const std::function<void(QPainter&)>& draw) {
    if (!painter_.transform().isIdentity()) {
        painter_.resetTransform();
    }
    if (painter_.hasClipping()) {
        painter_.setClipping(false);
    }
    if (painter_.compositionMode() != QPainter::CompositionMode_SourceOver) {
        painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    draw(painter_);
}

QImage PainterSurface::copy(const QRect&) {
    return {};
}

}  // namespace platform::qt
