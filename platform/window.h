// The main window, its menu and accelerators, and the window thread's queue of
// input messages.
//
// While a command runs on the window thread nothing is dispatched: input,
// timer ticks and commands wait in the queue. A long computation polls the
// queue with takeMessage (which also lets the window repaint from its backing
// image). When the command returns, the message loop dispatches what is left.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace platform {

class Canvas;

struct MenuItem {
    std::string text;  // "&File"; an empty text with id 0 and no popup is a separator
    int id = 0;        // command id; 0 for popups and separators
    std::vector<MenuItem> popup;
    bool checked = false;
    bool grayed = false;
    bool isSeparator() const { return text.empty() && id == 0 && popup.empty(); }
};

// Virtual key codes of the keys the program tests, with the values the
// program's tables use.
enum Key : int {
    KeyBack = 0x08,
    KeyTab = 0x09,
    KeyReturn = 0x0D,
    KeyShift = 0x10,
    KeyControl = 0x11,
    KeyMenu = 0x12,  // Alt
    KeyEscape = 0x1B,
    KeySpace = 0x20,
    KeyPrior = 0x21,
    KeyNext = 0x22,
    KeyEnd = 0x23,
    KeyHome = 0x24,
    KeyLeft = 0x25,
    KeyUp = 0x26,
    KeyRight = 0x27,
    KeyDown = 0x28,
    KeyInsert = 0x2D,
    KeyDelete = 0x2E,
    KeyF1 = 0x70,  // KeyF1 + n - 1 is Fn
    KeyAdd = 0x6B,
    KeySubtract = 0x6D,
};
// Letters and digits use their upper-case ASCII codes ('A', '0').

struct Accel {
    int key = 0;
    bool ctrl = false, alt = false, shift = false;
    int command = 0;
};

enum class Msg {
    Command,    // code: command id
    KeyDown,    // code: virtual key
    KeyUp,      // code: virtual key
    Char,       // code: character
    MouseMove,  // pt: client coordinates
    LButtonDown,
    LButtonUp,
    LButtonDblClk,
    RButtonDown,
    RButtonUp,
    RButtonDblClk,
    Size,       // size: new client size
    EnterIdle,  // code: highlighted menu item id (0 when none); flags: ModF1Held
    DropFiles,  // files: absolute paths
    Timer,      // code: timer id
};

// Flags of a message: modifier keys and mouse buttons held.
enum MsgFlags : unsigned {
    ModShift = 1u << 0,
    ModCtrl = 1u << 1,
    ModAlt = 1u << 2,
    ModLButton = 1u << 3,
    ModRButton = 1u << 4,
    ModF1Held = 1u << 5,
};

struct Message {
    Msg kind = Msg::Command;
    int code = 0;
    unsigned flags = 0;
    Point pt;
    Size size;
    std::vector<std::string> files;
};

bool isKeyboardMessage(Msg kind);

// Receives the dispatched messages and paints the window.
class WindowHandler {
  public:
    virtual ~WindowHandler() = default;
    virtual void onMessage(const Message& message) = 0;
    // Paint into the canvas (client coordinates). Returning false declines the
    // paint; the window keeps its previous picture.
    virtual bool onPaint(Canvas& canvas, bool erase, Rect update) = 0;
};

enum class Cursor { Arrow, Wait, Cross, SizeWE };

class Window {
  public:
    virtual ~Window() = default;
    virtual void setTitle(std::string_view title) = 0;
    virtual std::string title() const = 0;
    // Replaces the menu bar and the accelerator table. Accelerators win over
    // menu mnemonics.
    virtual void setMenu(std::vector<MenuItem> menu, std::vector<Accel> accelerators) = 0;
    // Check, enable and remove apply to every item with the id; they return
    // false when no item has it.
    virtual bool checkItem(int id, bool on) = 0;
    // Whether an item with the id carries a check mark.
    virtual bool isChecked(int id) const = 0;
    virtual bool enableItem(int id, bool on) = 0;
    virtual bool insertItemBefore(int anchorId, const MenuItem& item) = 0;
    virtual bool deleteItem(int id) = 0;
    virtual Size clientSize() const = 0;
    // Asks for a repaint; the handler's onPaint runs from the message loop or
    // while a computation polls the queue.
    virtual void invalidate(bool erase = true) = 0;
    // A canvas that draws straight into the window's backing image, from any
    // thread, outside painting. The picture shows at the next repaint or poll.
    virtual std::unique_ptr<Canvas> clientCanvas() = 0;
    virtual void setCursor(Cursor shape) = 0;
    virtual void captureMouse(bool on) = 0;
    virtual void setTimer(int id, int periodMs) = 0;
    virtual void killTimer(int id) = 0;
    virtual void acceptDrops(bool on) = 0;
    // Appends a message to the window thread's queue.
    virtual void postMessage(const Message& message) = 0;
    // Puts the window on screen now, so that what start-up says comes over
    // it; the message loop shows it otherwise when it starts.
    virtual void show() {}
};

// The program's one main window.
Window& mainWindow();

// Dispatches messages to the handler until postQuit; returns its exit code.
int runMessageLoop(WindowHandler& handler);
void postQuit(int exitCode);

enum class Take {
    Any,       // the first message of the queue
    Keyboard,  // the first keyboard message (key down/up, char); others stay queued
};
// Removes a message from the calling thread's queue without dispatching it.
// waitMs 0 returns at once; a negative waitMs waits until a message arrives.
// Worker threads have no queue: they always get nothing at once.
std::optional<Message> takeMessage(Take take = Take::Any, int waitMs = 0);

}  // namespace platform
