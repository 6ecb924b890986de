// What a PainterCanvas draws on: an image guarded by a lock, a plain image, or
// a painter that is already open (a printer page).
#pragma once

#include <QImage>
#include <QPainter>
#include <functional>
#include <memory>
#include <mutex>

namespace platform::qt {

class PaintSurface {
  public:
    virtual ~PaintSurface() = default;
    virtual QSize size() const = 0;
    // Runs draw with a painter in device coordinates (no transform, no clip).
    virtual void paint(const std::function<void(QPainter&)>& draw) = 0;
    // A copy of a device rectangle of what is drawn; empty where the surface
    // cannot be read back.
    virtual QImage copy(const QRect& rect) = 0;
};

// An image that several threads may draw on: every access holds its mutex.
struct GuardedImage {
    std::mutex mutex;
    QImage image;
};

// Draws on a guarded image; changed runs after each drawing operation.
class ImageSurface : public PaintSurface {
  public:
    explicit ImageSurface(std::shared_ptr<GuardedImage> image, std::function<void()> changed = {});
    QSize size() const override;
    void paint(const std::function<void(QPainter&)>& draw) override;
    QImage copy(const QRect& rect) override;

  private:
    std::shared_ptr<GuardedImage> image_;
    std::function<void()> changed_;
};

// A painter that stays open for the canvas's life, such as a printer's. The
// painter keeps the pen, brush and font the last operation set.
class PainterSurface : public PaintSurface {
  public:
    PainterSurface(QPainter& painter, QSize size);
    QSize size() const override { return size_; }
    void paint(const std::function<void(QPainter&)>& draw) override;
    QImage copy(const QRect& rect) override;

  private:
    QPainter& painter_;
    QSize size_;
};

}  // namespace platform::qt
