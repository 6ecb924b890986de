// The headless main window: a live menu model, the window's state as the
// program set it, and the drawing it received, all readable by tests.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/window.h"

namespace platform::headless {

class Session;

class HeadlessWindow : public Window {
  public:
    explicit HeadlessWindow(Session& session);
    ~HeadlessWindow() override;

    // --- Window ---------------------------------------------------------------
    void setTitle(std::string_view title) override;
    std::string title() const override;
    void setMenu(std::vector<MenuItem> menu, std::vector<Accel> accelerators) override;
    bool checkItem(int id, bool on) override;
    bool enableItem(int id, bool on) override;
    // Inserts before the first item with the anchor id.
    bool insertItemBefore(int anchorId, const MenuItem& item) override;
    bool deleteItem(int id) override;
    Size clientSize() const override;
    void invalidate(bool erase = true) override;
    // Each canvas records into a metafile of the client area; what it drew is
    // added to directDrawing() when the canvas is destroyed.
    std::unique_ptr<Canvas> clientCanvas() override;
    void setCursor(Cursor shape) override;
    void captureMouse(bool on) override;
    void setTimer(int id, int periodMs) override;
    void killTimer(int id) override;
    void acceptDrops(bool on) override;
    void postMessage(const Message& message) override;

    // --- for tests ----------------------------------------------------------------
    // The first item with the id is checked / not grayed; false when none has it.
    bool isChecked(int id) const override;
    bool isEnabled(int id) const;
    bool contains(int id) const;
    std::vector<MenuItem> menu() const;
    std::vector<Accel> accelerators() const;

    void setClientSize(Size size);  // default 1400 x 1000
    int invalidateCount() const;
    Cursor cursor() const;
    bool mouseCaptured() const;
    std::map<int, int> timers() const;  // id -> period in ms
    // The timers whose period has passed by the virtual time now (ms), each
    // once; their next period starts from the time they were due.
    std::vector<int> takeDueTimers(std::uint32_t now);
    bool acceptsDrops() const;

    // The drawings of the client canvases destroyed so far, oldest first.
    std::vector<std::shared_ptr<const Metafile>> directDrawing() const;
    void clearDirectDrawing();

    // Paints the client area with the handler, as a repaint would. When the
    // handler paints, its picture becomes lastPaint(); when it declines, the
    // old picture stays. A paint requested from within a paint is skipped.
    // Returns whether the handler painted.
    bool paint(WindowHandler& handler, bool erase = true);
    std::shared_ptr<const Metafile> lastPaint() const;
    int paintCount() const;

  private:
    class DirectCanvas;
    void keepDirectDrawing(std::shared_ptr<const Metafile> drawing);

    Session& session_;
    mutable std::mutex mutex_;
    std::string title_;
    std::vector<MenuItem> menu_;
    std::vector<Accel> accelerators_;
    Size clientSize_{1400, 1000};
    int invalidateCount_ = 0;
    Cursor cursor_ = Cursor::Arrow;
    bool captured_ = false;
    std::map<int, int> timers_;
    std::map<int, std::uint32_t> timerDue_;  // id -> virtual time of the next tick
    bool acceptsDrops_ = false;
    std::vector<std::shared_ptr<const Metafile>> direct_;
    std::shared_ptr<const Metafile> lastPaint_;
    int paintCount_ = 0;
    bool painting_ = false;
};

}  // namespace platform::headless
