// Worker threads and the hand-over of requests to the window thread: a
// worker's box while the window thread waits must neither deadlock nor be
// lost, and failures travel back to the thread that asked.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/threads.h"
#include "platform/ui.h"

namespace platform::headless {
namespace {

TEST(WindowThread, InstallingTheBackEndMakesTheWindowThread) {
    Session session;
    EXPECT_TRUE(onWindowThread());
    bool workerIsWindowThread = true;
    std::thread([&] { workerIsWindowThread = onWindowThread(); }).join();
    EXPECT_FALSE(workerIsWindowThread);
}

TEST(WindowThread, RequestOnTheWindowThreadRunsAtOnce) {
    Session session;
    bool ran = false;
    runOnWindowThread([&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_EQ(serveWindowThreadRequests(), 0);
}

// Several workers each hand a Yes/No box to the window thread while it waits
// for them; each worker gets the answer its own box was given.
TEST(WindowThread, WorkersBoxesAreServedWhileTheWindowThreadWaits) {
    Session session;
    constexpr int workers = 4;
    for (int i = 0; i < workers; ++i) {
        session.answer(i % 2 ? IdNo : IdYes);
    }
    std::atomic<int> shownOnWindowThread{0};
    std::vector<Answer> answers(workers);
    std::vector<std::unique_ptr<Thread>> threads;
    for (int i = 0; i < workers; ++i) {
        threads.push_back(std::make_unique<Thread>([&, i] {
            runOnWindowThread([&, i] {
                if (onWindowThread()) {
                    ++shownOnWindowThread;
                }
                answers[i] = messageBox("worker " + std::to_string(i), "Error",
                                        {Buttons::YesNo, Icon::Stop});
            });
        }));
        threads.back()->start();
    }
    for (auto& t : threads) {
        t->waitForExit();
        EXPECT_TRUE(t->finished());
    }
    EXPECT_EQ(shownOnWindowThread, workers);
    const std::vector<Event> boxes = session.events(Event::Kind::Box);
    ASSERT_EQ(boxes.size(), static_cast<std::size_t>(workers));
    for (std::size_t k = 0; k < boxes.size(); ++k) {
        // The script is used in the order the boxes were shown.
        EXPECT_EQ(boxes[k].answer, k % 2 ? IdNo : IdYes);
        const int worker = boxes[k].text.back() - '0';
        EXPECT_EQ(answers[worker], boxes[k].answer) << boxes[k].text;
    }
    EXPECT_EQ(session.pendingAnswers(), 0u);
}

// A worker's box straight through the headless back end (from its own thread)
// is safe too: the script and transcript are shared under a lock.
TEST(WindowThread, HeadlessBoxesFromManyThreadsAtOnce) {
    Session session;
    constexpr int workers = 4, boxesEach = 25;
    std::vector<std::unique_ptr<Thread>> threads;
    for (int i = 0; i < workers; ++i) {
        threads.push_back(std::make_unique<Thread>([] {
            for (int k = 0; k < boxesEach; ++k) {
                messageBox("progress", "Info");
            }
        }));
        threads.back()->start();
    }
    for (auto& t : threads) {
        t->waitForExit();
    }
    EXPECT_EQ(session.events(Event::Kind::Box).size(),
              static_cast<std::size_t>(workers * boxesEach));
}

TEST(WindowThread, FailuresReturnToTheThreadThatAsked) {
    Session session;
    std::string fromRequest, fromBody;
    Thread asker([&] {
        try {
            runOnWindowThread([] { throw std::runtime_error("disk full"); });
        } catch (const std::runtime_error& e) {
            fromRequest = e.what();
        }
        throw std::invalid_argument("bad scan");
    });
    asker.start();
    try {
        asker.waitForExit();
    } catch (const std::invalid_argument& e) {
        fromBody = e.what();
    }
    EXPECT_EQ(fromRequest, "disk full");
    EXPECT_EQ(fromBody, "bad scan");
}

TEST(WindowThread, UnansweredBoxOfAWorkerFailsTheWorker) {
    Session session;
    Thread worker([] { messageBox("Go on?", "", {Buttons::OkCancel}); });
    worker.start();
    EXPECT_THROW(worker.waitForExit(), UnansweredQuestion);
}

TEST(WindowThread, ThreadThatWasNeverStartedNeedsNoWait) {
    Session session;
    bool ran = false;
    Thread idle([&] { ran = true; });
    idle.waitForExit();
    EXPECT_FALSE(idle.finished());
    EXPECT_FALSE(ran);
}

TEST(WindowThread, StartingTwiceIsRefused) {
    Session session;
    Thread worker([] { Thread::raiseCurrentPriority(); });
    worker.start();
    EXPECT_THROW(worker.start(), std::logic_error);
    worker.waitForExit();
    EXPECT_TRUE(worker.finished());
}

}  // namespace
}  // namespace platform::headless
