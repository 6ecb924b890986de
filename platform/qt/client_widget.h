// The client area of the main window. Its paint event only shows the backing
// image; the window handler paints into that image when a repaint was asked
// for (from the event loop, never inside a paint event), and
// drawing outside painting goes into it directly. Input becomes messages of
// the window thread's queue.
#pragma once

#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <set>

#include "platform/canvas.h"
#include "platform/qt/paint_surface.h"
#include "platform/window.h"

namespace platform::qt {

class ClientWidget : public QWidget {
    Q_OBJECT
  public:
    struct Host {
        std::function<void(const Message&)> post;
        std::function<WindowHandler*()> handler;  // nullptr while no loop runs
    };

    ClientWidget(Host host, QWidget* parent);
    ~ClientWidget() override;

    std::shared_ptr<GuardedImage> backing() const { return backing_; }
    Size backingSize() const;
    // A canvas on the backing image; callable from any thread.
    std::unique_ptr<Canvas> canvas() const;
    // Asks for a repaint by the handler; callable from any thread.
    void invalidate(bool erase);
    // Shows the backing image again soon; callable from any thread.
    void requestUpdate();
    // Turns a key event into KeyDown and Char, or KeyUp, messages.
    void keyPressed(const QKeyEvent& event);
    void keyReleased(const QKeyEvent& event);
    // Posts a key-up for every key that went down without coming up, so a
    // poll that waits for a key-up ends when the window loses the keyboard.
    void releaseHeldKeys();

  protected:
    bool focusNextPrevChild(bool next) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    // Forwards update requests from any thread while the widget lives.
    struct UpdateLink {
        std::mutex mutex;
        ClientWidget* widget = nullptr;
        std::atomic<bool> pending = false;
        void request();
    };

    // Lets the handler repaint the backing image when asked to, then shows it.
    void refresh();
    void repaintBacking(WindowHandler& handler, bool erase);
    void postMouse(Msg kind, const QMouseEvent& event);

    Host host_;
    std::shared_ptr<GuardedImage> backing_;
    std::shared_ptr<UpdateLink> link_;
    std::atomic<bool> dirty_ = false;
    std::atomic<bool> erase_ = false;
    bool painting_ = false;
    std::set<int> heldKeys_;
};

}  // namespace platform::qt
