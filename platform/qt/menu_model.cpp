/*
 * Turns trees of MenuItem into Qt menus and later changes the items by command id. The id is
 * stored as a property on the QAction, so a lookup walks the whole menu tree, and a change applies
 * to every item found with that id. Choosing an item calls command_ with its id. Id 0 means no
 * command: commandOf gives it for null, separators and submenus, so placed refuses to search for
 * it.
 */
#include "platform/qt/menu_model.h"

#include <QMenu>
#include <cctype>

namespace platform::qt {

namespace {

constexpr const char* kCommandProperty = "velmorCommand";

// Goes depth first through the submenus. The container is kept with each action because inserting
// and removing are done on the widget that shows it.
void collect(QWidget* container, int id, std::vector<std::pair<QWidget*, QAction*>>& found) {
    for (QAction* action : container->actions()) {
        if (MenuModel::commandOf(action) == id) {
            found.emplace_back(container, action);
        }
        if (QMenu* menu = action->menu()) {
            collect(menu, id, found);
        }
    }
}

}  // namespace

// An ampersand stays a mnemonic mark only before a letter or digit; otherwise it is doubled so
// that Qt shows it. "&File" is unchanged, "A & B" becomes "A && B", an existing "&&" stays one
// pair, and a trailing "&" is doubled.
QString MenuModel::shownText(const std::string& text) {
    std::string shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (text[i] != '&') {
            shown += text[i];
        } else if (next == '&') {
            shown += "&&";
            ++i;
        } else {
            shown += std::isalnum(static_cast<unsigned char>(next)) ? "&" : "&&";
        }
    }
    return QString::fromStdString(shown);
}

MenuModel::MenuModel(QMenuBar& bar, std::function<void(int)> command)
    : bar_(bar), command_(std::move(command)), keys_(new MenuBarKeys(bar)) {}

int MenuModel::commandOf(const QAction* action) {
    return action ? action->property(kCommandProperty).toInt() : 0;
}

// Recursive: an item with children becomes a QMenu and returns that menu's own action, without
// storing the id. The owner becomes the Qt parent. Only menus directly on the bar are watched for
// Left and Right.
QAction* MenuModel::create(const MenuItem& item, QWidget* owner) {
    const QString text = shownText(item.text);
    if (!item.popup.empty()) {
        auto* menu = new QMenu(text, owner);
        if (owner == &bar_) {
            keys_->watch(*menu);
        }
        for (const MenuItem& child : item.popup) {
            menu->addAction(create(child, menu));
        }
        menu->menuAction()->setEnabled(!item.grayed);
        return menu->menuAction();
    }
    auto* action = new QAction(text, owner);
    if (item.isSeparator()) {
        action->setSeparator(true);
        return action;
    }
    action->setProperty(kCommandProperty, item.id);
    action->setCheckable(item.checked);
    action->setChecked(item.checked);
    action->setEnabled(!item.grayed);
    const int id = item.id;
    QObject::connect(action, &QAction::triggered, action, [this, action, id] {
        // Choosing an item does not change its check mark; the command does.
        if (action->isCheckable()) {
            // Qt has already flipped a checkable action when triggered arrives, so a second flip
            // restores the mark.
            action->setChecked(!action->isChecked());
        }
        if (id != 0) {
            command_(id);
        }
    });
    return action;
}

void MenuModel::build(const std::vector<MenuItem>& items) {
    const QList<QAction*> old = bar_.actions();
    bar_.clear();
    // Clearing the bar only detaches the actions; the objects remain its children and would pile
    // up with each rebuild. Deletion is deferred in case one of them is still handling the signal
    // that led here.
    for (QAction* action : old) {
        if (QMenu* menu = action->menu()) {
            menu->deleteLater();
        } else {
            action->deleteLater();
        }
    }
    for (const MenuItem& item : items) {
        bar_.addAction(create(item, &bar_));
    }
}

std::vector<MenuModel::Placed> MenuModel::placed(int id) const {
    std::vector<Placed> found;
    if (id != 0) {
        collect(&bar_, id, found);
    }
    return found;
}

std::vector<QAction*> MenuModel::actions(int id) const {
    std::vector<QAction*> result;
    for (const auto& [container, action] : placed(id)) {
        result.push_back(action);
    }
    return result;
}

// An unchecked item shows no mark at all, as in the program's menus, so an
// item is checkable only while it is checked.
bool MenuModel::check(int id, bool on) {
    const std::vector<QAction*> found = actions(id);
    for (QAction* action : found) {
        action->setCheckable(on);
        action->setChecked(on);
    }
    return !found.empty();
}

bool MenuModel::enable(int id, bool on) {
    const std::vector<QAction*> found = actions(id);
    for (QAction* action : found) {
        action->setEnabled(on);
    }
    return !found.empty();
}

bool MenuModel::insertBefore(int anchorId, const MenuItem& item) {
    // The places are gathered before anything is inserted, so the walk cannot meet the new items.
    // Each anchor gets an action of its own, owned by the menu it is put in.
    const std::vector<Placed> anchors = placed(anchorId);
    for (const auto& [container, anchor] : anchors) {
        container->insertAction(anchor, create(item, container));
    }
    return !anchors.empty();
}

bool MenuModel::remove(int id) {
    const std::vector<Placed> found = placed(id);
    for (const auto& [container, action] : found) {
        // The item disappears from its menu at once, while the object lives until the event loop
        // deletes it, so an item can be removed from within its own command.
        container->removeAction(action);
        action->deleteLater();
    }
    return !found.empty();
}

}  // namespace platform::qt
