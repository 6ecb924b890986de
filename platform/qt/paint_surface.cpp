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

void PainterSurface::paint(const std::function<void(QPainter&)>& draw) {
    painter_.save();
    painter_.resetTransform();
    painter_.setClipping(false);
    draw(painter_);
    painter_.restore();
}

QImage PainterSurface::copy(const QRect&) {
    return {};
}

}  // namespace platform::qt
