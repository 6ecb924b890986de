#include "platform/qt/client_widget.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QPainter>
#include <QUrl>
#include <algorithm>
#include <cmath>

#include "platform/qt/key_codes.h"
#include "platform/qt/message_queue.h"
#include "platform/qt/painter_canvas.h"

namespace platform::qt {

namespace {

// The program places its status texts (fit information, the point read-out,
// progress lines) in window pixels from x = 10, where the plots keep the
// numbers and texts of their y axes: the plots' frames begin at 105 of the
// 1400 logical units across the window. The window moves those texts right,
// so that they begin a few pixels inside the frames and cover no axis; the
// coordinates the program gives, and everything else it draws, stay as they are.
constexpr double kFrameLeft = 105.0;
constexpr double kLogicalWidth = 1400.0;
constexpr int kProgramTextLeft = 10;
constexpr int kGapInsideFrame = 6;

int statusTextIndent(int clientWidth) {
    const int frame = static_cast<int>(std::ceil(clientWidth * kFrameLeft / kLogicalWidth));
    return std::max(0, frame + kGapInsideFrame - kProgramTextLeft);
}

// A canvas on the window's picture, its status texts placed clear of the axes.
std::unique_ptr<PainterCanvas> windowCanvas(std::shared_ptr<PaintSurface> surface,
                                            int clientWidth) {
    auto canvas = std::make_unique<PainterCanvas>(std::move(surface));
    canvas->setPixelTextIndent(statusTextIndent(clientWidth));
    return canvas;
}

std::vector<std::string> localFiles(const QMimeData* data) {
    std::vector<std::string> files;
    if (!data || !data->hasUrls()) {
        return files;
    }
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) {
            files.push_back(QFileInfo(url.toLocalFile()).absoluteFilePath().toStdString());
        }
    }
    return files;
}

}  // namespace

void ClientWidget::UpdateLink::request() {
    std::lock_guard lock(mutex);
    if (widget && !pending.exchange(true)) {
        QMetaObject::invokeMethod(
            widget,
            [this] {
                pending = false;
                widget->refresh();
            },
            Qt::QueuedConnection);
    }
}

ClientWidget::ClientWidget(Host host, QWidget* parent)
    : QWidget(parent),
      host_(std::move(host)),
      backing_(std::make_shared<GuardedImage>()),
      link_(std::make_shared<UpdateLink>()) {
    link_->widget = this;
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    backing_->image = QImage(1, 1, QImage::Format_RGB32);
    backing_->image.fill(Qt::white);
}

ClientWidget::~ClientWidget() {
    std::lock_guard lock(link_->mutex);
    link_->widget = nullptr;
}

Size ClientWidget::backingSize() const {
    std::lock_guard lock(backing_->mutex);
    return {backing_->image.width(), backing_->image.height()};
}

std::unique_ptr<Canvas> ClientWidget::canvas() const {
    auto link = link_;
    return windowCanvas(std::make_shared<ImageSurface>(backing_, [link] { link->request(); }),
                        backingSize().cx);
}

void ClientWidget::invalidate(bool erase) {
    if (erase) {
        erase_ = true;
    }
    dirty_ = true;
    link_->request();
}

void ClientWidget::requestUpdate() {
    link_->request();
}

bool ClientWidget::focusNextPrevChild(bool) {
    return false;
}

// Runs from the event loop, outside any paint event, so that a handler's
// paint may show a box without nesting the widget's own painting.
void ClientWidget::refresh() {
    WindowHandler* handler = host_.handler ? host_.handler() : nullptr;
    if (handler && !painting_ && dirty_.exchange(false)) {
        repaintBacking(*handler, erase_.exchange(false));
        if (dirty_) {
            link_->request();
        }
    }
    update();
}

void ClientWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    std::lock_guard lock(backing_->mutex);
    painter.drawImage(event->rect(), backing_->image, event->rect());
}

// The handler paints into a copy of the picture (blank when erasing); only a
// paint it completes replaces the picture, so a declined paint leaves the
// window as it was. A paint that shows a box does not paint again inside.
void ClientWidget::repaintBacking(WindowHandler& handler, bool erase) {
    auto scratch = std::make_shared<GuardedImage>();
    {
        std::lock_guard lock(backing_->mutex);
        if (erase) {
            scratch->image = QImage(backing_->image.size(), QImage::Format_RGB32);
            scratch->image.fill(Qt::white);
        } else {
            scratch->image = backing_->image.copy();
        }
    }
    const QSize size = scratch->image.size();
    const std::unique_ptr<PainterCanvas> canvas =
        windowCanvas(std::make_shared<ImageSurface>(scratch), size.width());
    painting_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{painting_};
    if (!handler.onPaint(*canvas, erase, Rect{0, 0, size.width(), size.height()})) {
        return;
    }
    std::lock_guard lock(backing_->mutex);
    if (backing_->image.size() == size) {
        backing_->image = scratch->image;
    } else {
        QPainter painter(&backing_->image);
        painter.drawImage(0, 0, scratch->image);
    }
}

void ClientWidget::resizeEvent(QResizeEvent*) {
    const QSize size = this->size().expandedTo(QSize(1, 1));
    {
        std::lock_guard lock(backing_->mutex);
        QImage resized(size, QImage::Format_RGB32);
        resized.fill(Qt::white);
        QPainter painter(&resized);
        painter.drawImage(0, 0, backing_->image);
        painter.end();
        backing_->image = resized;
    }
    Message message = makeMessage(Msg::Size);
    message.size = {width(), height()};
    host_.post(message);
    invalidate(true);
}

void ClientWidget::keyPressed(const QKeyEvent& event) {
    const unsigned flags = messageFlags(event.modifiers(), Qt::NoButton);
    if (const int key = virtualKeyOf(event)) {
        heldKeys_.insert(key);
        host_.post(makeMessage(Msg::KeyDown, key, flags));
    }
    if (event.modifiers() & Qt::AltModifier) {
        return;
    }
    for (const char32_t character : event.text().toUcs4()) {
        host_.post(makeMessage(Msg::Char, static_cast<int>(character), flags));
    }
}

void ClientWidget::keyReleased(const QKeyEvent& event) {
    if (event.isAutoRepeat()) {
        return;
    }
    if (const int key = virtualKeyOf(event)) {
        heldKeys_.erase(key);
        host_.post(makeMessage(Msg::KeyUp, key, messageFlags(event.modifiers(), Qt::NoButton)));
    }
}

void ClientWidget::releaseHeldKeys() {
    for (const int key : heldKeys_) {
        host_.post(makeMessage(Msg::KeyUp, key));
    }
    heldKeys_.clear();
}

void ClientWidget::keyPressEvent(QKeyEvent* event) {
    keyPressed(*event);
}
void ClientWidget::keyReleaseEvent(QKeyEvent* event) {
    keyReleased(*event);
}

void ClientWidget::focusOutEvent(QFocusEvent* event) {
    releaseHeldKeys();
    QWidget::focusOutEvent(event);
}

void ClientWidget::postMouse(Msg kind, const QMouseEvent& event) {
    const QPoint at = event.position().toPoint();
    host_.post(
        makeMessage(kind, 0, messageFlags(event.modifiers(), event.buttons()), {at.x(), at.y()}));
}

void ClientWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        postMouse(Msg::LButtonDown, *event);
    } else if (event->button() == Qt::RightButton) {
        postMouse(Msg::RButtonDown, *event);
    }
}

void ClientWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        postMouse(Msg::LButtonUp, *event);
    } else if (event->button() == Qt::RightButton) {
        postMouse(Msg::RButtonUp, *event);
    }
}

void ClientWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        postMouse(Msg::LButtonDblClk, *event);
    } else if (event->button() == Qt::RightButton) {
        postMouse(Msg::RButtonDblClk, *event);
    }
}

void ClientWidget::mouseMoveEvent(QMouseEvent* event) {
    postMouse(Msg::MouseMove, *event);
}

void ClientWidget::dragEnterEvent(QDragEnterEvent* event) {
    if (!localFiles(event->mimeData()).empty()) {
        event->acceptProposedAction();
    }
}

void ClientWidget::dropEvent(QDropEvent* event) {
    std::vector<std::string> files = localFiles(event->mimeData());
    if (files.empty()) {
        return;
    }
    event->acceptProposedAction();
    const QPoint at = event->position().toPoint();
    Message message = makeMessage(Msg::DropFiles, 0, 0, {at.x(), at.y()});
    message.files = std::move(files);
    host_.post(message);
}

}  // namespace platform::qt
