// Worker threads and the hand-over of requests to the window thread: a
// worker's box while the window thread waits must neither deadlock nor be
// lost, and failures travel back to the thread that asked.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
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

// ---- threads kept for many jobs ------------------------------------------------

TEST(JobThread, JobsRunOneAfterAnotherOnTheSameThread) {
    Session session;
    JobThread worker;
    std::vector<std::thread::id> ids;
    for (int k = 0; k < 3; ++k) {
        worker.run([&] { ids.push_back(std::this_thread::get_id()); });
        worker.waitForJob();
        EXPECT_TRUE(worker.finished());
    }
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_EQ(ids[1], ids[0]);
    EXPECT_EQ(ids[2], ids[0]);
    EXPECT_NE(ids[0], std::this_thread::get_id());
}

// While the window thread waits for a job it shows the job's box, and the
// job gets the answer.
TEST(JobThread, BoxesOfAJobAreServedWhileTheWindowThreadWaits) {
    Session session;
    session.answer(IdNo);
    JobThread worker;
    Answer answer = IdOk;
    bool onWindow = false;
    worker.run([&] {
        runOnWindowThread([&] {
            onWindow = onWindowThread();
            answer = messageBox("go on?", "Error", {Buttons::YesNo, Icon::Stop});
        });
    });
    worker.waitForJob();
    EXPECT_TRUE(onWindow);
    EXPECT_EQ(answer, IdNo);
    EXPECT_EQ(session.events(Event::Kind::Box).size(), 1u);
}

TEST(JobThread, AFailedJobIsRethrownAndTheThreadTakesTheNext) {
    Session session;
    JobThread worker;
    worker.run([] { throw std::runtime_error("bad scan"); });
    EXPECT_THROW(worker.waitForJob(), std::runtime_error);
    bool ran = false;
    worker.run([&] { ran = true; });
    worker.waitForJob();
    EXPECT_TRUE(ran);
}

TEST(JobThread, AJobBeforeTheLastWasWaitedForIsRefused) {
    Session session;
    JobThread worker;
    std::atomic<bool> release{false};
    worker.run([&] {
        while (!release) {
            std::this_thread::yield();
        }
    });
    EXPECT_THROW(worker.run([] {}), std::logic_error);
    EXPECT_FALSE(worker.finished());
    release = true;
    worker.waitForJob();
    EXPECT_TRUE(worker.finished());
}

TEST(JobThread, WaitingWithoutAJobReturnsAtOnce) {
    Session session;
    JobThread worker;
    worker.waitForJob();
    EXPECT_FALSE(worker.finished());
}

// The object waits for the job under way before its thread ends.
TEST(JobThread, DestructionWaitsForTheJob) {
    Session session;
    std::atomic<bool> done{false};
    {
        JobThread worker;
        worker.run([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            done = true;
        });
    }
    EXPECT_TRUE(done);
}

}  // namespace
}  // namespace platform::headless
