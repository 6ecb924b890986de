// Worker threads, and the hand-over of user-interface requests from workers to
// the window thread.
//
// Only the window thread shows windows. A worker that needs a message box
// hands the request to the window thread with runOnWindowThread and blocks
// until it has run. The window thread runs such requests in its message loop
// and while it waits for workers (Thread::waitForExit), so a worker's error
// box never deadlocks the program; nothing else is dispatched while it waits.
#pragma once

#include <functional>
#include <memory>
#include <thread>

namespace platform {

// The thread that runs the message loop (the thread that installed the back
// end, until the loop starts).
bool onWindowThread();
// Makes the calling thread the window thread.
void adoptWindowThread();

// Runs the request on the window thread and returns when it has run. On the
// window thread it runs at once.
void runOnWindowThread(const std::function<void()>& request);
// Runs the requests that workers handed over, in the order they came. Called
// by the window thread's loops; returns how many ran.
int serveWindowThreadRequests();

class Thread {
  public:
    explicit Thread(std::function<void()> body);
    ~Thread();  // waits for the thread when it was started and not yet waited for
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    void start();
    // Waits without a time limit. On the window thread it serves the workers'
    // requests while it waits.
    void waitForExit();
    bool finished() const;

    // Raises the calling thread's priority as far as the system allows; a
    // refusal is ignored.
    static void raiseCurrentPriority();

  private:
    struct State;
    std::shared_ptr<State> state_;
    std::function<void()> body_;
    std::thread thread_;
};

// A thread that stays for many jobs, for work that is handed out again and
// again (the species lists of a fit): starting a thread for every job would
// cost more than a short job. The thread starts with the object, sleeps
// between jobs and ends when the object goes (after the job under way).
class JobThread {
  public:
    JobThread();
    ~JobThread();
    JobThread(const JobThread&) = delete;
    JobThread& operator=(const JobThread&) = delete;

    // Hands the job to the thread, which runs it at once. The previous job
    // must have been waited for; otherwise this throws std::logic_error.
    void run(std::function<void()> job);
    // Waits without a time limit for the job handed over last; on the window
    // thread it serves the workers' requests while it waits, as
    // Thread::waitForExit does. Rethrows what the job threw. Returns at once
    // when no job is under way.
    void waitForJob();
    // True when the job handed over last has ended.
    bool finished() const;

  private:
    struct State;
    std::shared_ptr<State> state_;
    std::thread thread_;
};

}  // namespace platform
