// The window thread's queue: order, coalescing of sizes and timer ticks, the
// keyboard take, and the key codes of Qt's key events.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <thread>

#include "platform/qt/key_codes.h"
#include "platform/qt/message_queue.h"

namespace {

using namespace platform;
using platform::qt::makeMessage;
using platform::qt::MessageQueue;

// Works on MessageQueue directly, with no window or loop, comparing what take returns with what
// was posted; the message codes serve as labels that show the order. The function given to the
// constructor is called for each post, here three times for three posts. A take from an empty
// queue returns an empty optional. The key code tests at the end need no queue: they pass Qt keys,
// modifiers and buttons straight to the translation functions.
TEST(MessageQueueTest, KeepsOrderAndTellsOfEveryPost) {
    int posted = 0;
    MessageQueue queue([&] { ++posted; });
    queue.post(makeMessage(Msg::Command, 1));
    queue.post(makeMessage(Msg::KeyDown, 'A'));
    queue.post(makeMessage(Msg::Command, 2));
    EXPECT_EQ(posted, 3);
    EXPECT_EQ(queue.take(Take::Any)->code, 1);
    EXPECT_EQ(queue.take(Take::Any)->code, 'A');
    EXPECT_EQ(queue.take(Take::Any)->code, 2);
    EXPECT_FALSE(queue.take(Take::Any));
    EXPECT_TRUE(queue.empty());
}

// The second size overwrites the first where it stands: Size 100x80, Char, Size 300x200 comes out
// as Size 300x200, then Char, then nothing. A reader thus gets the newest size at the oldest
// place.
TEST(MessageQueueTest, LatestSizeReplacesAQueuedOneInPlace) {
    MessageQueue queue({});
    Message first = makeMessage(Msg::Size);
    first.size = {100, 80};
    Message second = makeMessage(Msg::Size);
    second.size = {300, 200};
    queue.post(first);
    queue.post(makeMessage(Msg::Char, 'x'));
    queue.post(second);
    const auto size = queue.take(Take::Any);
    EXPECT_EQ(size->kind, Msg::Size);
    EXPECT_EQ(size->size, (Size{300, 200}));
    EXPECT_EQ(queue.take(Take::Any)->kind, Msg::Char);
    EXPECT_FALSE(queue.take(Take::Any));
}

// Ticks are matched by their code, so the second tick of timer 1 disappears while timer 2 keeps
// its own: three posts, two takes.
TEST(MessageQueueTest, TimerTickWaitingAlreadyAbsorbsTheNextOfTheSameTimer) {
    MessageQueue queue({});
    queue.post(makeMessage(Msg::Timer, 1));
    queue.post(makeMessage(Msg::Timer, 1));
    queue.post(makeMessage(Msg::Timer, 2));
    EXPECT_EQ(queue.take(Take::Any)->code, 1);
    EXPECT_EQ(queue.take(Take::Any)->code, 2);
    EXPECT_FALSE(queue.take(Take::Any));
    // With the earlier tick taken, nothing is waiting to absorb this one, so it is queued again.
    queue.post(makeMessage(Msg::Timer, 1));
    EXPECT_EQ(queue.take(Take::Any)->code, 1);
}

// A key-up counts as a keyboard message. The skipped messages keep their order, and with only
// those left a keyboard take returns nothing.
TEST(MessageQueueTest, KeyboardTakeSkipsOtherMessages) {
    MessageQueue queue({});
    queue.post(makeMessage(Msg::MouseMove));
    queue.post(makeMessage(Msg::Command, 5));
    queue.post(makeMessage(Msg::KeyUp, KeyEscape));
    const auto key = queue.take(Take::Keyboard);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->kind, Msg::KeyUp);
    EXPECT_FALSE(queue.take(Take::Keyboard));
    EXPECT_EQ(queue.take(Take::Any)->kind, Msg::MouseMove);
}

TEST(MessageQueueTest, PostsFromManyThreadsAllArrive) {
    MessageQueue queue({});
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The thread number is copied because the loop variable changes while the threads run; the
        // queue is shared by reference and outlives the joins below.
        threads.emplace_back([&queue, t] {
            for (int i = 0; i < 250; ++i) {
                // Commands are not merged as sizes and ticks are, so 4 threads times 250 posts
                // must give 1000 messages.
                queue.post(makeMessage(Msg::Command, t * 1000 + i));
            }
        });
    }
    // All posts are over before the counting starts; otherwise an empty take could come before the
    // last message.
    for (std::thread& thread : threads) {
        thread.join();
    }
    int count = 0;
    while (queue.take(Take::Any)) {
        ++count;
    }
    EXPECT_EQ(count, 1000);
}

TEST(KeyCodesTest, QtKeysMapToTheProgramsVirtualKeys) {
    struct Case {
        int qtKey;
        Qt::KeyboardModifiers modifiers;
        int expected;
    };
    // Several Qt keys share one code: Return with the keypad's Enter, Tab with Backtab. Function
    // keys count up from KeyF1, so F12 is KeyF1 + 11. A key without a code, such as Eacute, gives
    // 0. KeyDown in this table is the arrow key, not the message kind.
    const Case cases[] = {
        {Qt::Key_A, Qt::NoModifier, 'A'},
        {Qt::Key_Z, Qt::ShiftModifier, 'Z'},
        {Qt::Key_0, Qt::NoModifier, '0'},
        {Qt::Key_9, Qt::NoModifier, '9'},
        {Qt::Key_F1, Qt::NoModifier, KeyF1},
        {Qt::Key_F12, Qt::NoModifier, KeyF1 + 11},
        {Qt::Key_Escape, Qt::NoModifier, KeyEscape},
        {Qt::Key_Return, Qt::NoModifier, KeyReturn},
        {Qt::Key_Enter, Qt::KeypadModifier, KeyReturn},
        {Qt::Key_Tab, Qt::NoModifier, KeyTab},
        {Qt::Key_Backtab, Qt::ShiftModifier, KeyTab},
        {Qt::Key_PageUp, Qt::NoModifier, KeyPrior},
        {Qt::Key_PageDown, Qt::NoModifier, KeyNext},
        {Qt::Key_Left, Qt::NoModifier, KeyLeft},
        {Qt::Key_Down, Qt::NoModifier, KeyDown},
        {Qt::Key_Delete, Qt::NoModifier, KeyDelete},
        {Qt::Key_Plus, Qt::KeypadModifier, KeyAdd},
        {Qt::Key_Minus, Qt::KeypadModifier, KeySubtract},
        {Qt::Key_Shift, Qt::ShiftModifier, KeyShift},
        {Qt::Key_Control, Qt::ControlModifier, KeyControl},
        {Qt::Key_Alt, Qt::AltModifier, KeyMenu},
        {Qt::Key_Eacute, Qt::NoModifier, 0},
    };
    for (const Case& c : cases) {
        const QKeyEvent event(QEvent::KeyPress, c.qtKey, c.modifiers);
        EXPECT_EQ(qt::virtualKeyOf(event), c.expected) << "Qt key " << c.qtKey;
    }
}

// Comparing the whole value, not single bits, also shows that no further flag is set.
TEST(KeyCodesTest, FlagsTellModifiersAndButtons) {
    EXPECT_EQ(qt::messageFlags(Qt::ShiftModifier | Qt::ControlModifier, Qt::RightButton),
              ModShift | ModCtrl | ModRButton);
    EXPECT_EQ(qt::messageFlags(Qt::AltModifier, Qt::LeftButton), ModAlt | ModLButton);
    EXPECT_EQ(qt::messageFlags(Qt::NoModifier, Qt::NoButton), 0u);
}

}  // namespace
