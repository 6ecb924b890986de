// The menu bar built from the program's menu description, and the changes the
// program makes to it by command id. Every item that has an id sends a
// command when chosen; changes apply to every item with the id.
#pragma once

#include <QMenuBar>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/qt/menu_bar_keys.h"
#include "platform/window.h"

namespace platform::qt {

class MenuModel {
  public:
    MenuModel(QMenuBar& bar, std::function<void(int)> command);

    void build(const std::vector<MenuItem>& items);
    // The actions of the items with the id, in menu order.
    std::vector<QAction*> actions(int id) const;
    bool check(int id, bool on);
    bool enable(int id, bool on);
    bool insertBefore(int anchorId, const MenuItem& item);
    bool remove(int id);

    // The command id of an action of this menu; 0 for popups and separators.
    static int commandOf(const QAction* action);
    // A menu text as Qt shows it: "&" before a letter or digit marks the
    // mnemonic, any other "&" is the character itself ("meniscus & bottom").
    static QString shownText(const std::string& text);

  private:
    // An action and the menu bar or popup that shows it.
    using Placed = std::pair<QWidget*, QAction*>;

    QAction* create(const MenuItem& item, QWidget* owner);
    std::vector<Placed> placed(int id) const;

    QMenuBar& bar_;
    std::function<void(int)> command_;
    MenuBarKeys* keys_;  // owned by the bar
};

}  // namespace platform::qt
