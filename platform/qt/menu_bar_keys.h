// Left and Right in an open menu of the menu bar: they move to the next menu
// that drops down, past the items of the bar that are commands of their own,
// so that the keys go all the way round the bar.
#pragma once

#include <QMenuBar>
#include <QObject>

namespace platform::qt {

class MenuBarKeys : public QObject {
  public:
    explicit MenuBarKeys(QMenuBar& bar) : QObject(&bar), bar_(bar) {}

    // Watches the keys of a menu that drops down from the bar.
    void watch(QMenu& menu) { menu.installEventFilter(this); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QMenuBar& bar_;
};

}  // namespace platform::qt
