// The application event filter of the main window. It turns accelerator keys
// into commands ahead of the menus' mnemonics, sends every key of the main
// window to the client area (so the keys reach the program's messages, Tab
// included), keeps the menu bar shut while a command runs, and turns F1 over
// a highlighted menu item into the help request. While a menu or a dialog is
// open, and for the keys an open menu passes to the menu bar, the keys are
// Qt's: they move through the menus and no accelerator fires.
#pragma once

#include <QKeyEvent>
#include <QObject>
#include <functional>
#include <vector>

#include "platform/window.h"

class QMainWindow;

namespace platform::qt {

class ClientWidget;

class InputFilter : public QObject {
    Q_OBJECT
  public:
    struct Host {
        QMainWindow* frame;
        ClientWidget* client;
        std::function<void(const Message&)> post;
        std::function<bool()> busy;  // a command runs on the window thread
    };

    explicit InputFilter(Host host);
    void setAccelerators(std::vector<Accel> accelerators);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    const Accel* acceleratorFor(const QKeyEvent& event) const;
    bool inFrame(QObject* watched) const;
    // The widget is the frame's menu bar or lies in it.
    bool inMenuBar(const QWidget* widget) const;
    // A popup or modal dialog is open, or the key goes to the menu bar or
    // comes from it (the menu bar has the focus).
    bool keysBelongToQt(QObject* watched) const;
    bool helpOverMenu(QObject* watched, const QKeyEvent& event);

    Host host_;
    std::vector<Accel> accelerators_;
};

}  // namespace platform::qt
