// The headless message queue: what a polling computation takes, when
// scheduled messages arrive, waiting polls and the message loop.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "platform/headless/headless.h"
#include "platform/system.h"
#include "platform/time_of_day.h"
#include "platform/window.h"

namespace platform::headless {
namespace {

Message message(Msg kind, int code, Point pt = {}) {
    Message m;
    m.kind = kind;
    m.code = code;
    m.pt = pt;
    return m;
}
Message key(Msg kind, int code) {
    return message(kind, code);
}
Message command(int id) {
    return message(Msg::Command, id);
}
Message mouseMove(int x, int y) {
    return message(Msg::MouseMove, 0, {x, y});
}

// The message is stored before the hook runs, so a message that makes the hook post or quit is
// itself in seen. An empty hook is skipped, because calling an empty std::function throws.
struct Recorder : WindowHandler {
    std::vector<Message> seen;
    std::function<void(const Message&)> also;
    void onMessage(const Message& m) override {
        seen.push_back(m);
        if (also) {
            also(m);
        }
    }
    bool onPaint(Canvas&, bool, Rect) override { return true; }
};

TEST(HeadlessQueue, TakeAnyTakesTheFirstMessageAndKeyboardTheFirstKey) {
    Session session;
    session.post(mouseMove(3, 4));
    session.post(command(100));
    session.post(key(Msg::KeyDown, KeySpace));
    session.post(key(Msg::KeyUp, KeySpace));

    // The keyboard take reaches past the mouse move and the command and takes out the key alone.
    // The two passed over keep their places, as the next two takes show.
    const auto firstKey = takeMessage(Take::Keyboard);
    ASSERT_TRUE(firstKey);
    EXPECT_EQ(firstKey->kind, Msg::KeyDown);
    EXPECT_EQ(firstKey->code, KeySpace);

    const auto first = takeMessage(Take::Any);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->kind, Msg::MouseMove);
    EXPECT_EQ(first->pt, (Point{3, 4}));
    EXPECT_EQ(takeMessage()->kind, Msg::Command);
    EXPECT_EQ(takeMessage(Take::Keyboard)->kind, Msg::KeyUp);
    EXPECT_EQ(takeMessage(), std::nullopt);
    // All five takes count as polls, including the one that found the queue empty.
    EXPECT_EQ(session.pollCount(), 5);
}

TEST(HeadlessQueue, KeyboardTakeLeavesAQueueWithoutKeysAlone) {
    Session session;
    session.post(command(7));
    EXPECT_EQ(takeMessage(Take::Keyboard), std::nullopt);
    EXPECT_EQ(session.queuedMessages(), 1u);
}

TEST(HeadlessQueue, ScheduledMessageArrivesAfterTheGivenNumberOfPolls) {
    // A count of 0 arrives at the very first take. With 3, three takes come back empty and the
    // fourth gets the key.
    for (int polls : {0, 1, 3}) {
        Session session;
        session.postAfterPolls(polls, key(Msg::KeyDown, 'Q'));
        for (int i = 0; i < polls; ++i) {
            EXPECT_EQ(takeMessage(), std::nullopt) << "poll " << i + 1 << " of " << polls;
        }
        const auto arrived = takeMessage();
        ASSERT_TRUE(arrived) << polls;
        EXPECT_EQ(arrived->code, 'Q');
    }
}

TEST(HeadlessQueue, WaitingPollAdvancesTheClockWhenNothingArrives) {
    Session session;
    const std::uint32_t start = tickCountMs();
    // The 40 ms pass on the virtual clock, so the wait shows up in tickCountMs as exactly start +
    // 40.
    EXPECT_EQ(takeMessage(Take::Any, 40), std::nullopt);
    EXPECT_EQ(tickCountMs(), start + 40);
    session.post(command(1));
    EXPECT_TRUE(takeMessage(Take::Any, 40));
    EXPECT_EQ(tickCountMs(), start + 40);  // a message was there: no wait
}

TEST(HeadlessQueue, WaitWithoutLimitTakesTheNextScheduledMessageOrThrows) {
    Session session;
    session.postAfterPolls(10, key(Msg::KeyUp, 'A'));
    // A limit of -1 means no limit. The key is ten polls away, yet this one call returns it, so a
    // single unlimited wait covers the empty polls in between.
    const auto up = takeMessage(Take::Any, -1);
    ASSERT_TRUE(up);
    EXPECT_EQ(up->kind, Msg::KeyUp);
    // Nothing is queued or scheduled any more, so an unlimited wait could not end. It throws
    // instead of hanging the test, and the text names the kind of message waited for.
    try {
        takeMessage(Take::Keyboard, -1);
        FAIL() << "a wait on an empty queue returned";
    } catch (const UnansweredQuestion& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr("keyboard message"));
    }
}

// A timer ticks when its period has passed on the virtual clock; however
// long the clock runs, at most one tick per timer waits in the queue, and a
// killed timer ticks no more.
TEST(HeadlessQueue, TimersTickOnTheVirtualClockOncePerQueue) {
    Session session;
    Window& main = mainWindow();
    main.setTimer(13, 60000);
    main.setTimer(2, 1000);
    // One millisecond short of the shorter period, so neither timer is due. The next single
    // millisecond makes timer 2 tick.
    session.advanceClock(999);
    EXPECT_EQ(session.queuedMessages(), 0u);
    session.advanceClock(1);
    auto tick = takeMessage();
    ASSERT_TRUE(tick);
    EXPECT_EQ(tick->kind, Msg::Timer);
    EXPECT_EQ(tick->code, 2);
    // 180000 ms hold 180 periods of timer 2 and three of timer 13, yet one tick of each is found.
    // The order of the two is left open.
    session.advanceClock(180000);
    std::vector<int> ticked;
    while (const auto m = takeMessage()) {
        ticked.push_back(m->code);
    }
    EXPECT_THAT(ticked, ::testing::UnorderedElementsAre(2, 13));
    main.killTimer(13);
    // A full period of the killed timer passes here, so a tick of 13 would turn up if it were
    // still running. Timer 2 belongs to the same window and keeps ticking.
    session.advanceClock(60000);
    tick = takeMessage();
    ASSERT_TRUE(tick);
    EXPECT_EQ(tick->code, 2);
    EXPECT_EQ(takeMessage(), std::nullopt);
}

// The time of day starts at noon and runs with the virtual clock.
TEST(HeadlessQueue, TimeOfDayRunsFromNoonWithTheVirtualClock) {
    Session session;
    EXPECT_EQ(localTimeOfDay(), (TimeOfDay{12, 0, 0}));
    // 61500 ms are one minute and 1.5 seconds. The half second is dropped, which gives 12:01:01.
    session.advanceClock(61500);
    EXPECT_EQ(localTimeOfDay(), (TimeOfDay{12, 1, 1}));
    // Twelve more hours run past midnight, so the hour wraps from 24 to 0 while minutes and
    // seconds stay.
    session.advanceClock(12 * 3600 * 1000);
    EXPECT_EQ(localTimeOfDay(), (TimeOfDay{0, 1, 1}));
}

TEST(HeadlessQueue, WorkerThreadsHaveNoQueue) {
    Session session;
    session.post(key(Msg::KeyDown, 'A'));
    // It starts out holding a message, so the empty value checked below can only come from the
    // worker's take.
    std::optional<Message> seenByWorker = Message{};
    // Even without a time limit the take returns empty at once on a worker thread. An exception
    // leaving the thread function would end the whole test program. The join comes before the
    // result is read, since both threads use the variable.
    std::thread worker([&] { seenByWorker = takeMessage(Take::Any, -1); });
    worker.join();
    EXPECT_EQ(seenByWorker, std::nullopt);
    EXPECT_EQ(session.queuedMessages(), 1u);
}

TEST(HeadlessQueue, MessageLoopDispatchesUntilQuitAndLeavesTheRest) {
    Session session;
    Recorder handler;
    // The quit is posted while message 2 is being handled, with message 3 still queued behind it.
    // The loop stops before delivering 3, so two messages are seen.
    handler.also = [](const Message& m) {
        if (m.code == 2) {
            postQuit(5);
        }
    };
    for (int id : {1, 2, 3}) {
        mainWindow().postMessage(command(id));
    }
    EXPECT_EQ(runMessageLoop(handler), 5);
    ASSERT_EQ(handler.seen.size(), 2u);
    EXPECT_EQ(handler.seen[1].code, 2);
    EXPECT_EQ(session.quitCode(), std::nullopt);  // the loop consumed it

    // With the quit used up, the second run delivers the remaining message 3 and returns 0 because
    // no quit code was posted.
    EXPECT_EQ(runMessageLoop(handler), 0);  // ends when the queue is empty
    EXPECT_EQ(handler.seen.back().code, 3);
}

TEST(HeadlessQueue, DispatchPendingDeliversMessagesPostedWhileDispatching) {
    Session session;
    Recorder handler;
    // The hook posts for code 1 alone. Posting for each message would keep the queue filled and
    // dispatchPending would have no end to reach.
    handler.also = [&](const Message& m) {
        if (m.code == 1) {
            session.post(command(2));
        }
    };
    session.post(command(1));
    session.dispatchPending(handler);
    ASSERT_EQ(handler.seen.size(), 2u);
    EXPECT_EQ(handler.seen[1].code, 2);
    EXPECT_EQ(session.queuedMessages(), 0u);
}

}  // namespace
}  // namespace platform::headless
