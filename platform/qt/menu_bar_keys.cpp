/*
 * Handles Left and Right for the menus being watched by stepping round the bar's items from the
 * menu that has the key. Other keys, and menus that are not on the bar themselves, are left to Qt.
 */
#include "platform/qt/menu_bar_keys.h"

#include <QKeyEvent>
#include <QMenu>

namespace platform::qt {

namespace {

bool dropsDown(const QAction* action) {
    return action->menu() && action->isVisible() && action->isEnabled();
}

}  // namespace

bool MenuBarKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    const int key = static_cast<QKeyEvent*>(event)->key();
    auto* menu = qobject_cast<QMenu*>(watched);
    if (!menu || (key != Qt::Key_Left && key != Qt::Key_Right)) {
        return false;
    }
    // Right on an item with a submenu opens the submenu, as it should.
    if (key == Qt::Key_Right && menu->activeAction() && menu->activeAction()->menu()) {
        return false;
    }
    const QList<QAction*> items = bar_.actions();
    const qsizetype here = items.indexOf(menu->menuAction());
    if (here < 0) {
        return false;
    }
    const qsizetype step = key == Qt::Key_Right ? 1 : -1;
    for (qsizetype n = 1; n < items.size(); ++n) {
        // The added items.size() * n keeps the index from going negative: with 5 items, Left from
        // item 0 gives (0 - 1 + 5) % 5 = 4.
        QAction* next = items[(here + step * n + items.size() * n) % items.size()];
        if (dropsDown(next)) {
            bar_.setActiveAction(next);
            return true;
        }
    }
    // With no other menu to open, the key is still consumed, so Qt does not move onto a plain
    // command.
    return true;
}

}  // namespace platform::qt
