// The main window: title, menu bar, commands from the menu and from
// accelerators, and the changes the program makes to menu items.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "platform/qt/menu_model.h"
#include "tests/qt/qt_test_support.h"

namespace {

using namespace velmor_qt_test;
using platform::Accel;
using platform::MenuItem;

// Puts one small menu on the window under test. Tests that wait for a command queue the click or
// key press with a zero timer, then run the message loop until a Recorder has a command; tests of
// what must not arrive press the keys directly and drain the queue afterwards.
class MainWindowTest : public QtFixture {
  protected:
    // File: Open (101), a separator, Show grid (102, checked), Export (103,
    // grayed); View: Zoom (104) and a sub-popup that has Show grid again.
    void setTestMenu(std::vector<Accel> accelerators = {}) {
        // This item alone gets the check mark; the second 102, under View, is built afresh and
        // starts unchecked. The two actions of one id therefore differ until a call changes both.
        MenuItem grid = menuItem("Show &grid", 102);
        grid.checked = true;
        MenuItem exportItem = menuItem("&Export", 103);
        exportItem.grayed = true;
        window().setMenu(
            {menuItem("&File", 0, {menuItem("&Open\tCtrl+O", 101), MenuItem{}, grid, exportItem}),
             menuItem(
                 "&View", 0,
                 {menuItem("&Zoom", 104), menuItem("&More", 0, {menuItem("Show &grid", 102)})})},
            std::move(accelerators));
    }
    // An id can stand in several menus, so this gives a list: for 102 the front is the item under
    // File and the back the one under View. An id that no item has gives an empty list, so front()
    // needs an id known to be present.
    std::vector<QAction*> actions(int id) { return window().menu().actions(id); }
};

TEST_F(MainWindowTest, TriggeringAMenuItemDeliversItsCommand) {
    setTestMenu();
    Recorder recorder;
    // The zero timer fires only once runUntil processes events, so the command arrives while the
    // recorder is already receiving messages.
    QTimer::singleShot(0, [&] { actions(104).front()->trigger(); });
    ASSERT_TRUE(runUntil(recorder, [&] { return !recorder.commands().empty(); }));
    EXPECT_EQ(recorder.commands(), std::vector<int>{104});
}

TEST_F(MainWindowTest, ChoosingACheckedItemLeavesTheCheckMarkToTheProgram) {
    setTestMenu();
    Recorder recorder;
    // Qt flips a checkable action when it is triggered, which would leave this checked item
    // unchecked. The mark must still be there after the command has been delivered.
    QTimer::singleShot(0, [&] { actions(102).front()->trigger(); });
    ASSERT_TRUE(runUntil(recorder, [&] { return !recorder.commands().empty(); }));
    EXPECT_TRUE(actions(102).front()->isChecked());
}

TEST_F(MainWindowTest, MenuDescriptionSetsCheckMarksGrayingAndSeparators) {
    setTestMenu();
    EXPECT_TRUE(actions(102).front()->isChecked());
    EXPECT_FALSE(actions(102).back()->isChecked());
    EXPECT_FALSE(actions(103).front()->isEnabled());
    QMenu* file = window().frame().menuBar()->actions().front()->menu();
    ASSERT_NE(file, nullptr);
    // The four entries are Open, the separator made from an empty MenuItem, Show grid and Export,
    // so the separator is at index 1.
    ASSERT_EQ(file->actions().size(), 4);
    EXPECT_TRUE(file->actions()[1]->isSeparator());
}

TEST_F(MainWindowTest, CheckAndEnableApplyToEveryItemWithTheId) {
    setTestMenu();
    ASSERT_EQ(actions(102).size(), 2u);
    // The two items start with different marks, so setting and then clearing makes each of them
    // change at least once.
    EXPECT_TRUE(window().checkItem(102, true));
    for (QAction* action : actions(102)) {
        EXPECT_TRUE(action->isChecked());
    }
    EXPECT_TRUE(window().checkItem(102, false));
    for (QAction* action : actions(102)) {
        EXPECT_FALSE(action->isChecked());
    }
    EXPECT_TRUE(window().enableItem(102, false));
    for (QAction* action : actions(102)) {
        EXPECT_FALSE(action->isEnabled());
    }
    EXPECT_TRUE(window().enableItem(103, true));
    EXPECT_TRUE(actions(103).front()->isEnabled());
    // With no item of that id there is nothing to change, and the call reports false.
    EXPECT_FALSE(window().checkItem(999, true));
    EXPECT_FALSE(window().enableItem(999, true));
}

TEST_F(MainWindowTest, InsertAndDeleteApplyToEveryItemWithTheId) {
    setTestMenu();
    // The anchor 102 occurs in two menus, so one call must create two items with id 110, one
    // before each anchor.
    EXPECT_TRUE(window().insertItemBefore(102, menuItem("Recent", 110)));
    ASSERT_EQ(actions(110).size(), 2u);
    for (QAction* inserted : actions(110)) {
        // The parent of an inserted action is the menu widget that holds it, and that widget's
        // action list shows what follows the new item.
        auto* container = qobject_cast<QWidget*>(inserted->parent());
        ASSERT_NE(container, nullptr);
        const QList<QAction*> siblings = container->actions();
        const qsizetype at = siblings.indexOf(inserted);
        ASSERT_GE(at, 0);
        // An inserted item at the end of its menu would have no successor, and the index below
        // would run past the list.
        ASSERT_LT(at + 1, siblings.size());
        EXPECT_EQ(platform::qt::MenuModel::commandOf(siblings[at + 1]), 102);
    }
    EXPECT_TRUE(window().deleteItem(102));
    EXPECT_TRUE(actions(102).empty());
    // The first deletion took both items, so a second finds none and returns false. Inserting
    // before the vanished anchor fails likewise and must add nothing.
    EXPECT_FALSE(window().deleteItem(102));
    EXPECT_FALSE(window().insertItemBefore(102, menuItem("Lost", 111)));
    EXPECT_TRUE(actions(111).empty());
}

TEST_F(MainWindowTest, InsertedItemsSendTheirCommands) {
    setTestMenu();
    // The item joins a menu that is already built, so its action has to be connected to the
    // command delivery at insertion.
    window().insertItemBefore(104, menuItem("Pan", 120));
    Recorder recorder;
    QTimer::singleShot(0, [&] { actions(120).front()->trigger(); });
    ASSERT_TRUE(runUntil(recorder, [&] { return !recorder.commands().empty(); }));
    EXPECT_EQ(recorder.commands(), std::vector<int>{120});
}

TEST_F(MainWindowTest, AcceleratorDeliversItsCommand) {
    setTestMenu({Accel{.key = 'N', .ctrl = true, .command = 105}});
    showWindow();
    Recorder recorder;
    QTimer::singleShot(0, [&] { QTest::keyClick(&client(), Qt::Key_N, Qt::ControlModifier); });
    ASSERT_TRUE(runUntil(recorder, [&] { return !recorder.commands().empty(); }));
    EXPECT_EQ(recorder.commands(), std::vector<int>{105});
    // The key press became the command, not a key message.
    for (const platform::Message& m : recorder.messages) {
        EXPECT_FALSE(m.kind == platform::Msg::KeyDown && m.code == 'N');
    }
}

TEST_F(MainWindowTest, AcceleratorNeedsItsExactModifiers) {
    setTestMenu({Accel{.key = 'N', .ctrl = true, .command = 105}});
    showWindow();
    // One press has a modifier too many and the other lacks Ctrl; neither equals Ctrl+N, so both
    // must stay ordinary keys.
    QTest::keyClick(&client(), Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(&client(), Qt::Key_N);
    std::vector<platform::Message> taken;
    // A wait of 0 makes takeMessage return empty as soon as the queue is drained, which ends the
    // loop.
    while (auto m = backend->takeMessage(platform::Take::Any, 0)) {
        taken.push_back(*m);
    }
    for (const platform::Message& m : taken) {
        EXPECT_NE(m.kind, platform::Msg::Command);
    }
    // Without this, a queue that received nothing at all would pass the loop above.
    EXPECT_FALSE(taken.empty());
}

// While a menu is open, and for keys the menu bar has, the keys are the
// menus': no accelerator fires and no key reaches the window.
TEST_F(MainWindowTest, NoAcceleratorFiresWhileAMenuHasTheKeys) {
    setTestMenu({Accel{.key = 'N', .ctrl = true, .command = 105}});
    showWindow();
    QMenuBar* bar = window().frame().menuBar();
    QMenu* file = bar->actions().front()->menu();
    // popup() returns at once, where exec() would block, so the test can send the key while the
    // menu is open.
    file->popup(QPoint(0, 0));
    QTest::keyClick(file, Qt::Key_N, Qt::ControlModifier);
    file->close();
    // The menu bar takes the keyboard as Alt alone gives it.
    bar->setFocus(Qt::MenuBarFocusReason);
    QTest::keyClick(bar, Qt::Key_N, Qt::ControlModifier);
    std::vector<platform::Message> taken;
    while (auto m = backend->takeMessage(platform::Take::Any, 0)) {
        taken.push_back(*m);
    }
    for (const platform::Message& m : taken) {
        EXPECT_NE(m.kind, platform::Msg::Command) << m.code;
        EXPECT_FALSE(platform::isKeyboardMessage(m.kind)) << m.code;
    }
    // With the menus closed and the focus back the same key is the
    // accelerator again.
    client().setFocus();
    Recorder recorder;
    QTimer::singleShot(0, [&] { QTest::keyClick(&client(), Qt::Key_N, Qt::ControlModifier); });
    ASSERT_TRUE(runUntil(recorder, [&] { return !recorder.commands().empty(); }));
    EXPECT_EQ(recorder.commands(), std::vector<int>{105});
}

// Alt+F opens the File menu by its mnemonic, unless an accelerator claims it.
TEST_F(MainWindowTest, AltLetterAcceleratorWinsOverTheMenuMnemonic) {
    // The first half has no accelerator and finds out whether Alt+F opens a menu on this platform
    // at all.
    setTestMenu();
    showWindow();
    QTest::keyClick(&client(), Qt::Key_F, Qt::AltModifier);
    QCoreApplication::processEvents();
    const bool mnemonicOpensMenu = QApplication::activePopupWidget() != nullptr;
    // A popup left open would take the key press of the second half.
    while (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
    }

    setTestMenu({Accel{.key = 'F', .alt = true, .command = 106}});
    Recorder recorder;
    QTimer::singleShot(0, [&] { QTest::keyClick(&client(), Qt::Key_F, Qt::AltModifier); });
    ASSERT_TRUE(runUntil(recorder, [&] { return !recorder.commands().empty(); }));
    EXPECT_EQ(recorder.commands(), std::vector<int>{106});
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    // Where no mnemonic opens a menu, the missing popup above proves nothing about precedence, so
    // the test ends as skipped after its command checks have run.
    if (!mnemonicOpensMenu) {
        GTEST_SKIP() << "this platform opens no menu by mnemonic; only the command was checked";
    }
}

TEST_F(MainWindowTest, ClosingTheWindowPostsTheCloseCommand) {
    backend->setCloseCommand(24310);
    showWindow();
    Recorder recorder;
    QTimer::singleShot(0, [&] { window().frame().close(); });
    ASSERT_TRUE(runUntil(recorder, [&] { return !recorder.commands().empty(); }));
    EXPECT_EQ(recorder.commands(), std::vector<int>{24310});
    // Closing only posts the command; the window stays open until the program acts on it.
    EXPECT_TRUE(window().frame().isVisible());
}

}  // namespace

namespace {

using namespace velmor_qt_test;

class MenuHelpTest : public QtFixture {};

TEST_F(MenuHelpTest, F1OverAHighlightedItemAsksForItsHelp) {
    window().setMenu({menuItem("&File", 0, {menuItem("&Open", 101), menuItem("&Save", 107)})}, {});
    showWindow();
    QMenu* file = window().frame().menuBar()->actions().front()->menu();
    file->popup(QPoint(0, 0));
    // The second item is highlighted, so the code 107 below shows that the help follows the
    // highlight and not the first entry.
    file->setActiveAction(window().menu().actions(107).front());
    QTest::keyClick(file, Qt::Key_F1);
    std::vector<platform::Message> help;
    while (auto m = platform::takeMessage(platform::Take::Any, 0)) {
        // Other messages may be queued as well; only the EnterIdle ones carry the help request,
        // and exactly one is expected for one key press.
        if (m->kind == platform::Msg::EnterIdle) {
            help.push_back(*m);
        }
    }
    ASSERT_EQ(help.size(), 1u);
    EXPECT_EQ(help[0].code, 107);
    EXPECT_TRUE(help[0].flags & platform::ModF1Held);
    EXPECT_FALSE(file->isVisible()) << "the menu closes for the help";
}

}  // namespace
