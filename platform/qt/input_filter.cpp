/*
 * Decides, ahead of Qt's own delivery, where the main window's keys and mouse buttons go. A key of
 * the frame first comes as a ShortcutOverride, where accepting it holds it back from the menus,
 * and then as a KeyPress, which is either posted as a command or handed to the client. Both steps
 * test the same conditions (window, Qt's claim, busy state, accelerator) and have to stay in
 * agreement. Returning true ends an event's delivery; false lets it go on to its receiver.
 */
#include "platform/qt/input_filter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include "platform/qt/client_widget.h"
#include "platform/qt/key_codes.h"
#include "platform/qt/menu_model.h"
#include "platform/qt/message_queue.h"

namespace platform::qt {

InputFilter::InputFilter(Host host) : host_(std::move(host)) {}

void InputFilter::setAccelerators(std::vector<Accel> accelerators) {
    accelerators_ = std::move(accelerators);
}

// The first match in table order wins, and the modifiers must match exactly: an entry for Ctrl+C
// does not fire on Ctrl+Shift+C. The pointer leads into accelerators_, so it holds only until
// setAccelerators replaces the table.
const Accel* InputFilter::acceleratorFor(const QKeyEvent& event) const {
    const int key = virtualKeyOf(event);
    // Keys without a virtual code all give 0; they must not match an entry whose key happens to be
    // 0.
    if (key == 0) {
        return nullptr;
    }
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool alt = modifiers & Qt::AltModifier;
    const bool shift = modifiers & Qt::ShiftModifier;
    for (const Accel& accel : accelerators_) {
        if (accel.key == key && accel.ctrl == ctrl && accel.alt == alt && accel.shift == shift) {
            return &accel;
        }
    }
    return nullptr;
}

// The filter sees the whole application's objects. Those that are not widgets cast to null, and
// widgets of a dialog or popup have a different window(), so both count as outside.
bool InputFilter::inFrame(QObject* watched) const {
    auto* widget = qobject_cast<QWidget*>(watched);
    return widget && widget->window() == host_.frame;
}

bool InputFilter::inMenuBar(const QWidget* widget) const {
    for (; widget; widget = widget->parentWidget()) {
        if (widget == host_.frame->menuBar()) {
            return true;
        }
    }
    return false;
}

bool InputFilter::keysBelongToQt(QObject* watched) const {
    if (QApplication::activePopupWidget() || QApplication::activeModalWidget()) {
        return true;
    }
    // A key the menu bar has (it holds the focus after Alt) that it does not
    // use travels on to the frame; it stays the menu bar's.
    return inMenuBar(qobject_cast<QWidget*>(watched)) || inMenuBar(QApplication::focusWidget());
}

bool InputFilter::helpOverMenu(QObject* watched, const QKeyEvent& event) {
    auto* menu = qobject_cast<QMenu*>(watched);
    if (!menu || event.key() != Qt::Key_F1) {
        return false;
    }
    // Climbing the parents from the menu to the bar also accepts submenus, while a menu that does
    // not hang from the bar ends at null and keeps its F1.
    QWidget* owner = menu;
    while (owner && owner != host_.frame->menuBar()) {
        owner = owner->parentWidget();
    }
    if (!owner) {
        return false;
    }
    // The id is read before the popups close, while the item is still highlighted; it is 0 when no
    // item is, or when the item carries no command.
    const int id = MenuModel::commandOf(menu->activeAction());
    while (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
    }
    host_.post(makeMessage(Msg::EnterIdle, id, ModF1Held));
    return true;
}

bool InputFilter::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::ShortcutOverride: {
            if (!inFrame(watched) || keysBelongToQt(watched)) {
                return false;
            }
            // Accepting the override keeps the key from the menus' mnemonics;
            // it then arrives as a key press below.
            const auto& key = static_cast<const QKeyEvent&>(*event);
            // While busy, every key is claimed, not just accelerators, so that no mnemonic can
            // open a menu.
            if (host_.busy() || acceleratorFor(key)) {
                event->accept();
                return true;
            }
            return false;
        }
        case QEvent::KeyPress: {
            const auto& key = static_cast<const QKeyEvent&>(*event);
            if (helpOverMenu(watched, key)) {
                return true;
            }
            if (!inFrame(watched) || keysBelongToQt(watched)) {
                return false;
            }
            // While a command runs the keys are its input, as they come.
            const Accel* accel = host_.busy() ? nullptr : acceleratorFor(key);
            if (accel) {
                host_.post(makeMessage(Msg::Command, accel->command));
            } else {
                host_.client->keyPressed(key);
            }
            return true;
        }
        // A release goes to the client even if its press became a command, so it can arrive there
        // without a press.
        case QEvent::KeyRelease:
            if (!inFrame(watched) || keysBelongToQt(watched)) {
                return false;
            }
            host_.client->keyReleased(static_cast<const QKeyEvent&>(*event));
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
            // The menu bar does not open while a command runs.
            return host_.busy() && inFrame(watched) && watched != host_.client;
        // Once another window is active the releases go there, so keys still held are let go now.
        // The event itself goes on to Qt.
        case QEvent::WindowDeactivate:
            if (watched == host_.frame) {
                host_.client->releaseHeldKeys();
            }
            return false;
        default:
            return false;
    }
}

}  // namespace platform::qt
