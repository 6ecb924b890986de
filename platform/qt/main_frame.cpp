/*
 * Assembles the main window and carries the program's calls to it. Menu choices, accelerators,
 * timer ticks and the client's messages all end up in queue_, posted by lambdas that hold this.
 * Calls that change widgets, the menu or the timers go through onGuiThread, so they may come from
 * a worker; clientSize, invalidate, clientCanvas and postMessage go directly to the client or the
 * queue.
 */
#include "platform/qt/main_frame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QScreen>

#include "platform/qt/gui_thread.h"

namespace platform::qt {

namespace {

constexpr QSize kOpeningSize(1024, 768);
// Room the window system's title bar takes above the window.
constexpr int kTitleBarRoom = 40;

}  // namespace

MainFrame::MainFrame(std::function<void()> closing) : closing_(std::move(closing)) {}

// Ignoring the event stops Qt from hiding the window; what closing leads to is up to the callback,
// which may be empty.
void MainFrame::closeEvent(QCloseEvent* event) {
    event->ignore();
    if (closing_) {
        closing_();
    }
}

// The order counts: the menu needs the frame's bar, and the filter needs the frame and the client.
// The frame owns the client, hence the raw pointer. queue_ is declared first, so it outlives
// everything that posts to it.
QtWindow::QtWindow(Host host)
    : queue_(host.posted), frame_(std::make_unique<MainFrame>(host.closing)) {
    client_ = new ClientWidget(
        ClientWidget::Host{[this](const Message& m) { queue_.post(m); }, host.handler},
        frame_.get());
    frame_->setCentralWidget(client_);
    frame_->setFocusProxy(client_);
    frame_->resize(kOpeningSize);
    menu_ = std::make_unique<MenuModel>(
        *frame_->menuBar(), [this](int id) { queue_.post(makeMessage(Msg::Command, id)); });
    filter_ = std::make_unique<InputFilter>(InputFilter::Host{
        frame_.get(), client_, [this](const Message& m) { queue_.post(m); }, host.busy});
    qApp->installEventFilter(filter_.get());
}

// The filter gets every event of the application, so it comes off before the teardown of the frame
// and client begins.
QtWindow::~QtWindow() {
    qApp->removeEventFilter(filter_.get());
    timers_.clear();
}

void QtWindow::setTitle(std::string_view title) {
    // A string_view need not end in a null, so the length is passed along.
    const QString text = QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size()));
    onGuiThread([&] { frame_->setWindowTitle(text); });
}

std::string QtWindow::title() const {
    return onGuiThread([&] { return frame_->windowTitle().toStdString(); });
}

void QtWindow::setMenu(std::vector<MenuItem> menu, std::vector<Accel> accelerators) {
    onGuiThread([&] {
        menu_->build(menu);
        filter_->setAccelerators(std::move(accelerators));
    });
}

bool QtWindow::checkItem(int id, bool on) {
    return onGuiThread([&] { return menu_->check(id, on); });
}

// The first item with the id answers for all of them, since checkItem sets them alike; an unknown
// id gives false.
bool QtWindow::isChecked(int id) const {
    return onGuiThread([&] {
        const std::vector<QAction*> found = menu_->actions(id);
        return !found.empty() && found.front()->isChecked();
    });
}

bool QtWindow::enableItem(int id, bool on) {
    return onGuiThread([&] { return menu_->enable(id, on); });
}

bool QtWindow::insertItemBefore(int anchorId, const MenuItem& item) {
    return onGuiThread([&] { return menu_->insertBefore(anchorId, item); });
}

bool QtWindow::deleteItem(int id) {
    return onGuiThread([&] { return menu_->remove(id); });
}

Size QtWindow::clientSize() const {
    return client_->backingSize();
}

void QtWindow::invalidate(bool erase) {
    client_->invalidate(erase);
}

std::unique_ptr<Canvas> QtWindow::clientCanvas() {
    return client_->canvas();
}

void QtWindow::setCursor(Cursor shape) {
    Qt::CursorShape qtShape = Qt::ArrowCursor;
    switch (shape) {
        case Cursor::Arrow:
            qtShape = Qt::ArrowCursor;
            break;
        case Cursor::Wait:
            qtShape = Qt::WaitCursor;
            break;
        case Cursor::Cross:
            qtShape = Qt::CrossCursor;
            break;
        case Cursor::SizeWE:
            qtShape = Qt::SizeHorCursor;
            break;
    }
    onGuiThread([&] { client_->setCursor(qtShape); });
}

void QtWindow::captureMouse(bool on) {
    onGuiThread([&] {
        if (on) {
            client_->grabMouse();
        } else {
            client_->releaseMouse();
        }
    });
}

// Calling this again with the same id restarts the timer with the new period. The connection is
// made only on creation, as a second one would post two messages per tick. Periods below 1 become
// 1 ms, because a QTimer at 0 fires whenever the event loop is idle.
void QtWindow::setTimer(int id, int periodMs) {
    onGuiThread([&] {
        auto& timer = timers_[id];
        if (!timer) {
            timer = std::make_unique<QTimer>();
            QObject::connect(timer.get(), &QTimer::timeout,
                             [this, id] { queue_.post(makeMessage(Msg::Timer, id)); });
        }
        timer->start(std::max(1, periodMs));
    });
}

// An unknown id does nothing. A tick already posted stays in the queue.
void QtWindow::killTimer(int id) {
    onGuiThread([&] { timers_.erase(id); });
}

void QtWindow::acceptDrops(bool on) {
    onGuiThread([&] { client_->setAcceptDrops(on); });
}

void QtWindow::postMessage(const Message& message) {
    queue_.post(message);
}

void MainFrame::showOnScreen() {
    if (isVisible()) {
        return;
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize free = screen ? screen->availableGeometry().size() : QSize();
    // A free area of 1366 x 768 is wide enough, but its height falls short of 768 + 40 = 808, so
    // the window opens maximized.
    if (screen && (free.width() < kOpeningSize.width() ||
                   free.height() < kOpeningSize.height() + kTitleBarRoom)) {
        showMaximized();
    } else {
        show();
    }
}

void QtWindow::show() {
    onGuiThread([&] {
        frame_->showOnScreen();
        // Lets the pending show and paint events run before the caller goes on; their handlers
        // therefore run inside this call.
        QCoreApplication::processEvents();
    });
}

}  // namespace platform::qt
