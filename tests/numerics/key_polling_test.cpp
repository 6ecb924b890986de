/*
 * Checks the helpers that poll for key presses, wait for a time and test whether a file opens,
 * using a headless session in place of a real window system. The key tests queue messages, call
 * one polling function, then empty the queue to see which messages it took and which it left. That
 * difference matters, because the functions vary in how much they consume. The flags bKeyInterrupt
 * and bEscapePressed are globals that outlive a session, so they have to be reset around the
 * tests. The wait tests replace the session's clock to control how time passes.
 */
#include "numerics/key_polling.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "numerics/escape_key.h"
#include "platform/headless/headless.h"
#include "platform/headless/headless_window.h"

namespace {

using platform::Message;
using platform::Msg;
using platform::headless::Session;

// The code is a key for KeyDown and KeyUp but a character for Char, so one press of A uses 'A' and
// then 'a'.
Message Make(Msg kind, int code = 0) {
    Message m;
    m.kind = kind;
    m.code = code;
    return m;
}

class KeyPolling : public ::testing::Test {
  protected:
    // Cleared before and after each test: a leftover 1 would make MainWindowKeyPressed true
    // without any key.
    void SetUp() override { bKeyInterrupt = 0; }
    void TearDown() override { bKeyInterrupt = 0; }

    void post(std::initializer_list<Message> messages) {
        for (const Message& m : messages) {
            session.post(m);
        }
    }
    // The kinds of the messages still queued, taking them.
    std::vector<Msg> remaining() {
        std::vector<Msg> kinds;
        // A wait of 0 ends the loop as soon as the queue is empty. Since the messages are removed,
        // a test can look at them only once.
        while (auto m = platform::takeMessage(platform::Take::Any, 0)) {
            kinds.push_back(m->kind);
        }
        return kinds;
    }

    Session session;
};

TEST_F(KeyPolling, KeyPressedWithAnEmptyQueueIsFalse) {
    EXPECT_FALSE(KeyPressed());
}

TEST_F(KeyPolling, KeyPressedTakesOneMessageAndDrainsAKeyPressToItsKeyUp) {
    post({Make(Msg::MouseMove), Make(Msg::KeyDown, 'A'), Make(Msg::Char, 'a'), Make(Msg::MouseMove),
          Make(Msg::KeyUp, 'A'), Make(Msg::Timer, 1)});
    EXPECT_FALSE(KeyPressed());  // the mouse move
    EXPECT_TRUE(KeyPressed());   // the key-down, up to its key-up
    // The mouse move between key-down and key-up was dropped with the press.
    // KeyPressedSinceLastPoll leaves such a message queued.
    EXPECT_EQ(remaining(), std::vector<Msg>{Msg::Timer});
}

TEST_F(KeyPolling, KeyPressedFindsAKeyQueuedBehindOtherMessagesOnLaterCalls) {
    post({Make(Msg::Timer, 1), Make(Msg::LButtonDown), Make(Msg::KeyDown, ' '),
          Make(Msg::KeyUp, ' ')});
    // Each call takes one message from the front, so the timer and the mouse button cost one false
    // call each before the key is reached.
    EXPECT_FALSE(KeyPressed());
    EXPECT_FALSE(KeyPressed());
    EXPECT_TRUE(KeyPressed());
    EXPECT_FALSE(KeyPressed());
}

TEST_F(KeyPolling, KeyPressedWaitsForTheKeyUpOfAPressStillHeld) {
    post({Make(Msg::KeyDown, 'X')});
    // The key-up is not in the queue yet when KeyPressed takes the key-down, so it has to go on
    // polling until it arrives.
    session.postAfterPolls(3, Make(Msg::KeyUp, 'X'));
    EXPECT_TRUE(KeyPressed());
    EXPECT_TRUE(remaining().empty());
}

TEST_F(KeyPolling, KeyPressedOnAWorkerThreadIsFalseAndLeavesTheQueue) {
    post({Make(Msg::KeyDown, 'A'), Make(Msg::KeyUp, 'A')});
    // Starts as true, so that false can only come from the worker's call.
    bool pressed = true;
    std::thread worker([&] { pressed = KeyPressed(); });
    // The join must come before pressed is read, or the two threads would race for it.
    worker.join();
    EXPECT_FALSE(pressed);
    // The press is still there for the main thread, so the worker took nothing.
    EXPECT_TRUE(KeyPressed());
}

// The last look of a computation finds a key pressed behind messages that
// KeyPressed would take one per call, and leaves those messages queued, as
// it leaves the mouse's messages between the key's down and up.
TEST_F(KeyPolling, KeyPressedSinceLastPollFindsAKeyBehindOtherMessagesAndLeavesThem) {
    bEscapePressed = 0;
    // The key-up of B ahead of the press has no key-down of its own. It is taken as well, but does
    // not count as a press.
    post({Make(Msg::MouseMove), Make(Msg::Timer, 1), Make(Msg::KeyUp, 'B'),
          Make(Msg::KeyDown, platform::KeyEscape), Make(Msg::Char, 27), Make(Msg::MouseMove),
          Make(Msg::KeyUp, platform::KeyEscape), Make(Msg::LButtonDown)});
    EXPECT_TRUE(KeyPressedSinceLastPoll());
    EXPECT_EQ(bEscapePressed, 1);
    // Reset by hand, as the fixture clears only bKeyInterrupt.
    bEscapePressed = 0;
    EXPECT_EQ(remaining(),
              (std::vector<Msg>{Msg::MouseMove, Msg::Timer, Msg::MouseMove, Msg::LButtonDown}));
    EXPECT_FALSE(KeyPressedSinceLastPoll());
}

TEST_F(KeyPolling, KeyPressedSinceLastPollWaitsForTheKeyUpOfAPressStillHeld) {
    post({Make(Msg::KeyDown, 'X'), Make(Msg::Timer, 1)});
    session.postAfterPolls(3, Make(Msg::KeyUp, 'X'));
    EXPECT_TRUE(KeyPressedSinceLastPoll());
    // The timer stays queued although the function polled past it while waiting for the key-up.
    EXPECT_EQ(remaining(), std::vector<Msg>{Msg::Timer});
}

TEST_F(KeyPolling, KeyPressedSinceLastPollWithoutAKeyDownIsFalseAndKeepsTheOtherMessages) {
    post({Make(Msg::MouseMove), Make(Msg::Char, 'a'), Make(Msg::KeyUp, 'A'), Make(Msg::Timer, 1)});
    // Char and KeyUp alone are removed but give false: a press needs a KeyDown.
    EXPECT_FALSE(KeyPressedSinceLastPoll());
    EXPECT_EQ(remaining(), (std::vector<Msg>{Msg::MouseMove, Msg::Timer}));
}

TEST_F(KeyPolling, MainWindowKeyPressedIsTrueOnceAfterTheKeyInterrupt) {
    bKeyInterrupt = 1;
    // Reading the flag also clears it, so one interrupt is reported once.
    EXPECT_TRUE(MainWindowKeyPressed(&session.window()));
    EXPECT_EQ(bKeyInterrupt, 0);
    EXPECT_FALSE(MainWindowKeyPressed(&session.window()));
}

TEST_F(KeyPolling, MainWindowKeyPressedTakesOneKeyboardMessageAndLeavesTheRest) {
    post({Make(Msg::MouseMove), Make(Msg::KeyDown, 'A'), Make(Msg::Timer, 1)});
    // The key-down is found behind the mouse move. No key-up is ever posted, so unlike KeyPressed
    // this function must not wait for one.
    EXPECT_TRUE(MainWindowKeyPressed(&session.window()));
    EXPECT_FALSE(MainWindowKeyPressed(&session.window()));
    EXPECT_EQ(remaining(), (std::vector<Msg>{Msg::MouseMove, Msg::Timer}));
}

TEST_F(KeyPolling, MainWindowKeyPressedWithoutAWindowIsFalseAndKeepsTheFlag) {
    bKeyInterrupt = 1;
    post({Make(Msg::KeyDown, 'A')});
    // The window is tested before anything else, so neither the flag nor the queued key is lost.
    EXPECT_FALSE(MainWindowKeyPressed(nullptr));
    EXPECT_EQ(bKeyInterrupt, 1);
    EXPECT_EQ(remaining(), std::vector<Msg>{Msg::KeyDown});
}

TEST_F(KeyPolling, GetTypedCharGivesTheCharacterAndDrainsToTheKeyUp) {
    post({Make(Msg::KeyDown, 'Q'), Make(Msg::Char, 'q'), Make(Msg::KeyUp, 'Q'),
          Make(Msg::MouseMove)});
    int typed = 0;
    EXPECT_TRUE(GetTypedChar(&typed));
    EXPECT_EQ(typed, 'q');
    EXPECT_EQ(remaining(), std::vector<Msg>{Msg::MouseMove});
}

TEST_F(KeyPolling, GetTypedCharGivesASigned8BitCode) {
    post({Make(Msg::KeyDown, 0xC9), Make(Msg::Char, 0xE9), Make(Msg::KeyUp, 0xC9)});
    int typed = 0;
    EXPECT_TRUE(GetTypedChar(&typed));
    // 0xE9 is 233, which becomes 233 - 256 = -23. Callers must be ready for negative codes.
    EXPECT_EQ(typed, static_cast<signed char>(0xE9));
    EXPECT_LT(typed, 0);
}

TEST_F(KeyPolling, GetTypedCharIsFalseForOtherMessagesAndAnEmptyQueue) {
    int typed = 99;
    EXPECT_FALSE(GetTypedChar(&typed));
    post({Make(Msg::MouseMove), Make(Msg::Char, 'z')});
    // Takes the mouse move at the front and stops, leaving the character queued and typed
    // untouched.
    EXPECT_FALSE(GetTypedChar(&typed));
    EXPECT_EQ(typed, 99);
    EXPECT_EQ(remaining(), std::vector<Msg>{Msg::Char});
}

TEST_F(KeyPolling, GetTypedCharOfAKeyThatTypesNothingIsFalseWithoutWaiting) {
    post({Make(Msg::KeyDown, platform::KeyShift), Make(Msg::KeyUp, platform::KeyShift),
          Make(Msg::Timer, 1)});
    int typed = 99;
    // Shift sends no Char, so the key-up has to end the search; waiting for a character would not
    // return.
    EXPECT_FALSE(GetTypedChar(&typed));
    EXPECT_EQ(typed, 99);
    EXPECT_EQ(remaining(), std::vector<Msg>{Msg::Timer});
}

// Collects the text operations in drawing order. Positions are appended to where, which must not
// be null, so where[i] belongs to the i-th text.
std::vector<std::string> TextsDrawn(const platform::headless::HeadlessWindow& window,
                                    std::vector<platform::Point>* where) {
    std::vector<std::string> texts;
    for (const auto& drawing : window.directDrawing()) {
        for (const platform::DrawOp& op : drawing->ops()) {
            if (const auto* text = std::get_if<platform::op::TextOut>(&op)) {
                texts.push_back(text->text);
                where->push_back(text->p);
            }
        }
    }
    return texts;
}

TEST_F(KeyPolling, ReadKeyEchoWritesTheCodeAndReturnsIt) {
    post({Make(Msg::KeyDown, platform::KeySpace), Make(Msg::Char, ' '),
          Make(Msg::KeyUp, platform::KeySpace)});
    EXPECT_EQ(ReadKeyEcho(&session.window()), 32);
    std::vector<platform::Point> where;
    EXPECT_EQ(TextsDrawn(session.window(), &where), std::vector<std::string>{"32"});
    EXPECT_EQ(where, (std::vector<platform::Point>{{5, 5}}));
    // Reading stops at the character. The key-up stays queued, whereas GetTypedChar takes it.
    EXPECT_EQ(remaining(), std::vector<Msg>{Msg::KeyUp});
}

TEST_F(KeyPolling, ReadKeyEchoIsMinusOneWithoutAKeyPress) {
    EXPECT_EQ(ReadKeyEcho(&session.window()), -1);
    post({Make(Msg::MouseMove)});
    EXPECT_EQ(ReadKeyEcho(&session.window()), -1);
    post({Make(Msg::KeyDown, 'R')});
    // Without a window the result is -1 even though a key-down is waiting.
    EXPECT_EQ(ReadKeyEcho(nullptr), -1);
    std::vector<platform::Point> where;
    EXPECT_TRUE(TextsDrawn(session.window(), &where).empty());
}

// A session whose clock moves on by a fixed step at every reading, as a real
// clock does while a busy wait runs.
class SteppingClockSession : public Session {
  public:
    SteppingClockSession(std::uint32_t start, std::uint32_t step) : now_(start), step_(step) {}
    // Returns the value before the step, so the first reading is exactly start. The unsigned sum
    // may wrap past 2^32.
    std::uint32_t tickCountMs() override {
        ++readings;
        const std::uint32_t reading = now_;
        now_ += step_;
        return reading;
    }
    std::uint32_t now() const { return now_; }
    int readings = 0;

  private:
    std::uint32_t now_, step_;
};

TEST(WaitSeconds, ReturnsAtOnceForNoTime) {
    SteppingClockSession session(0, 10);
    WaitSeconds(0);
    WaitSeconds(-1);
    // No reading at all: zero and negative times return before the clock is used.
    EXPECT_EQ(session.readings, 0);
}

struct WaitCase {
    std::uint32_t start;
    std::uint32_t step;
    double seconds;
};

// GoogleTest finds this by argument type and uses it to describe a failing case, instead of
// printing raw bytes.
void PrintTo(const WaitCase& c, std::ostream* os) {
    *os << c.seconds << " s from " << c.start << " in steps of " << c.step << " ms";
}

class WaitSecondsOnTheClock : public ::testing::TestWithParam<WaitCase> {};

TEST_P(WaitSecondsOnTheClock, ReturnsOnceTheTimeHasPassed) {
    const WaitCase c = GetParam();
    SteppingClockSession session(c.start, c.step);
    WaitSeconds(c.seconds);
    // The last reading was taken at now() - step; it is the first at or past
    // the end of the wait.
    const std::uint32_t waited = session.now() - c.step - c.start;
    // For start 0, step 250 and 1 s the readings are 0, 250, 500, 750 and 1000, so now() is 1250
    // and waited is 1000. Unsigned subtraction keeps this right when the clock wraps.
    EXPECT_GE(waited, c.seconds * 1000);
    // Less than one step too long: a wait of 50 ms in steps of 7 must end at 56. The case of 1.5
    // ms must end at 2, not at 1.
    EXPECT_LT(waited, c.seconds * 1000 + c.step);
}

INSTANTIATE_TEST_SUITE_P(KeyPolling, WaitSecondsOnTheClock,
                         ::testing::Values(WaitCase{0, 250, 1.0}, WaitCase{1000, 7, 0.05},
                                           WaitCase{0xFFFFFF00u, 100, 1.0},  // clock wraps
                                           WaitCase{5, 1, 0.0015}));

TEST(WaitSeconds, EndsOnTheVirtualClockOfAPlainSession) {
    Session session;
    const std::uint32_t start = session.tickCountMs();
    WaitSeconds(2.5);
    const std::uint32_t waited = session.tickCountMs() - start;
    EXPECT_GE(waited, 2500u);
    EXPECT_LE(waited, 2501u);
}

TEST(WaitSeconds, WaitsOnTheRealClock) {
    // Clock and sleep are replaced as a pair, so that the time slept is also the time read. The
    // qualified calls bypass the session's own versions.
    struct RealClockSession : Session {
        std::uint32_t tickCountMs() override { return platform::Backend::tickCountMs(); }
        void sleepMs(std::uint32_t ms) override { platform::Backend::sleepMs(ms); }
    } session;
    // Only a lower limit is checked against this independent clock, since a busy machine may make
    // the wait longer.
    const auto start = std::chrono::steady_clock::now();
    WaitSeconds(0.05);
    // The clock counts whole milliseconds, so the first reading may lie up to
    // 1 ms before the true start.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(49));
}

TEST(FileExists, IsTrueOnlyForAFileThatOpens) {
    Session session;
    const std::string folder = session.programFolder();
    const std::string file = folder + "/present.txt";
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is looked for.
    std::ofstream(file) << "x";
    EXPECT_TRUE(FileExists(file.c_str()));
    EXPECT_FALSE(FileExists((folder + "/absent.txt").c_str()));
    // A folder exists but does not open as a file, so it counts as absent.
    EXPECT_FALSE(FileExists(folder.c_str()));
    EXPECT_FALSE(FileExists(""));
    EXPECT_FALSE(FileExists(nullptr));
}

}  // namespace
