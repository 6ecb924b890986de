// The main window of the Qt back end: a QMainWindow with the menu bar and the
// client area, and its platform::Window face for the program.
#pragma once

#include <QMainWindow>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>

#include "platform/qt/client_widget.h"
#include "platform/qt/input_filter.h"
#include "platform/qt/menu_model.h"
#include "platform/qt/message_queue.h"
#include "platform/window.h"

namespace platform::qt {

class MainFrame : public QMainWindow {
    Q_OBJECT
  public:
    // closing runs when the user closes the window; the window stays open.
    explicit MainFrame(std::function<void()> closing);

    // Opens the window at 1024 x 768 when that fits on the screen with room
    // for the title bar; on a smaller screen it opens maximized, filling the
    // part of the screen that panels leave free.
    void showOnScreen();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    std::function<void()> closing_;
};

class QtWindow : public Window {
  public:
    struct Host {
        std::function<void()> posted;             // a message entered the queue
        std::function<WindowHandler*()> handler;  // nullptr while no loop runs
        std::function<bool()> busy;               // a command runs on the window thread
        std::function<void()> closing;            // the user closes the window
    };

    explicit QtWindow(Host host);
    ~QtWindow() override;

    MainFrame& frame() { return *frame_; }
    ClientWidget& client() { return *client_; }
    MessageQueue& queue() { return queue_; }
    MenuModel& menu() { return *menu_; }

    void setTitle(std::string_view title) override;
    std::string title() const override;
    void setMenu(std::vector<MenuItem> menu, std::vector<Accel> accelerators) override;
    bool checkItem(int id, bool on) override;
    bool isChecked(int id) const override;
    bool enableItem(int id, bool on) override;
    bool insertItemBefore(int anchorId, const MenuItem& item) override;
    bool deleteItem(int id) override;
    Size clientSize() const override;
    void invalidate(bool erase = true) override;
    std::unique_ptr<Canvas> clientCanvas() override;
    void setCursor(Cursor shape) override;
    void captureMouse(bool on) override;
    void setTimer(int id, int periodMs) override;
    void killTimer(int id) override;
    void acceptDrops(bool on) override;
    void postMessage(const Message& message) override;
    void show() override;

  private:
    MessageQueue queue_;
    std::unique_ptr<MainFrame> frame_;
    ClientWidget* client_;
    std::unique_ptr<MenuModel> menu_;
    std::unique_ptr<InputFilter> filter_;
    std::map<int, std::unique_ptr<QTimer>> timers_;
};

}  // namespace platform::qt
