// The window thread, the hand-over of requests from workers to it, and
// worker threads whose wait serves those requests.
#include "platform/threads.h"

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "platform/backend.h"

namespace platform {

namespace {

std::atomic<std::thread::id> windowThread{};

struct Request {
    std::function<void()> run;
    bool done = false;
    std::exception_ptr error;
};

// One lock and one condition for the request queue and for the end of
// workers, so that a window thread waiting for a worker wakes up for either.
struct Exchange {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::shared_ptr<Request>> requests;
};

// Never destroyed: threads kept in objects of static lifetime (the kept
// workers of the species lists) still use it when they end at exit.
Exchange& exchange() {
    static Exchange* const instance = new Exchange;
    return *instance;
}

// Waits until done() holds, with the exchange's mutex held by lock. On the
// window thread the workers' requests are served meanwhile.
template <class Done>
void waitServing(std::unique_lock<std::mutex>& lock, Done done) {
    Exchange& ex = exchange();
    const bool serve = onWindowThread();
    while (!done()) {
        if (serve && !ex.requests.empty()) {
            lock.unlock();
            serveWindowThreadRequests();
            lock.lock();
            continue;
        }
        ex.changed.wait(lock);
    }
}

}  // namespace

bool onWindowThread() {
    return windowThread.load() == std::this_thread::get_id();
}

void adoptWindowThread() {
    windowThread.store(std::this_thread::get_id());
}

void runOnWindowThread(const std::function<void()>& request) {
    if (onWindowThread()) {
        request();
        return;
    }
    Backend& b = backend();
    auto item = std::make_shared<Request>();
    item->run = request;
    Exchange& ex = exchange();
    {
        std::lock_guard lock(ex.mutex);
        ex.requests.push_back(item);
    }
    ex.changed.notify_all();
    b.wakeWindowThread();
    // The failure is taken out of the request under the lock, so that the
    // asking thread alone owns it from here and frees it after its handler.
    std::exception_ptr error;
    {
        std::unique_lock lock(ex.mutex);
        ex.changed.wait(lock, [&] { return item->done; });
        error = std::exchange(item->error, nullptr);
    }
    if (error) {
        std::rethrow_exception(error);
    }
}

int serveWindowThreadRequests() {
    if (!onWindowThread()) {
        return 0;
    }
    Exchange& ex = exchange();
    int served = 0;
    for (;;) {
        std::shared_ptr<Request> item;
        {
            std::lock_guard lock(ex.mutex);
            if (ex.requests.empty()) {
                return served;
            }
            item = ex.requests.front();
            ex.requests.pop_front();
        }
        std::exception_ptr error;
        try {
            item->run();
        } catch (...) {
            error = std::current_exception();
        }
        {
            std::lock_guard lock(ex.mutex);
            item->error = std::move(error);
            item->done = true;
        }
        ex.changed.notify_all();
        ++served;
    }
}

struct Thread::State {
    bool finished = false;  // guarded by the exchange's mutex
    std::exception_ptr error;
};

Thread::Thread(std::function<void()> body)
    : state_(std::make_shared<State>()), body_(std::move(body)) {}

Thread::~Thread() {
    if (!thread_.joinable()) {
        return;
    }
    try {
        waitForExit();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "velmor: a worker thread ended with an error: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "velmor: a worker thread ended with an unknown error\n");
    }
}

void Thread::start() {
    if (thread_.joinable()) {
        throw std::logic_error("platform::Thread::start: the thread was already started");
    }
    {
        std::lock_guard lock(exchange().mutex);
        state_->finished = false;
        state_->error = nullptr;
    }
    thread_ = std::thread([state = state_, body = body_] {
        std::exception_ptr error;
        try {
            body();
        } catch (...) {
            error = std::current_exception();
        }
        Exchange& ex = exchange();
        {
            std::lock_guard lock(ex.mutex);
            state->error = std::move(error);
            state->finished = true;
        }
        ex.changed.notify_all();
    });
}

void Thread::waitForExit() {
    if (!thread_.joinable()) {
        return;
    }
    if (onWindowThread()) {
        std::unique_lock lock(exchange().mutex);
        waitServing(lock, [&] { return state_->finished; });
    }
    thread_.join();
    std::exception_ptr error;
    {
        std::lock_guard lock(exchange().mutex);
        error = std::exchange(state_->error, nullptr);
    }
    if (error) {
        std::rethrow_exception(error);
    }
}

bool Thread::finished() const {
    std::lock_guard lock(exchange().mutex);
    return state_->finished;
}

// The job hand-over of a JobThread, guarded by the exchange's mutex: the
// thread sleeps on `arrived` until a job or the end comes; the end of a job
// is announced on the exchange's condition, where the waiting thread also
// learns of requests.
struct JobThread::State {
    std::condition_variable arrived;
    std::function<void()> job;
    bool busy = false;      // a job was handed over and not yet waited for
    bool finished = false;  // the job handed over last has ended
    bool quit = false;
    std::exception_ptr error;
};

JobThread::JobThread() : state_(std::make_shared<State>()) {
    thread_ = std::thread([state = state_] {
        Exchange& ex = exchange();
        std::unique_lock lock(ex.mutex);
        for (;;) {
            state->arrived.wait(lock, [&] { return state->quit || (state->job != nullptr); });
            if (state->job == nullptr) {
                return;
            }
            std::function<void()> job = std::exchange(state->job, nullptr);
            lock.unlock();
            std::exception_ptr error;
            try {
                job();
            } catch (...) {
                error = std::current_exception();
            }
            // The job's captures go before the end is announced.
            job = nullptr;
            lock.lock();
            state->error = std::move(error);
            state->finished = true;
            ex.changed.notify_all();
        }
    });
}

JobThread::~JobThread() {
    try {
        waitForJob();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "velmor: a job of a worker thread ended with an error: %s\n",
                     e.what());
    } catch (...) {
        std::fprintf(stderr, "velmor: a job of a worker thread ended with an unknown error\n");
    }
    {
        std::lock_guard lock(exchange().mutex);
        state_->quit = true;
    }
    state_->arrived.notify_all();
    thread_.join();
}

void JobThread::run(std::function<void()> job) {
    {
        std::lock_guard lock(exchange().mutex);
        if (state_->busy) {
            throw std::logic_error("platform::JobThread::run: the last job was not waited for");
        }
        state_->busy = true;
        state_->finished = false;
        state_->error = nullptr;
        state_->job = std::move(job);
    }
    state_->arrived.notify_all();
}

void JobThread::waitForJob() {
    std::exception_ptr error;
    {
        std::unique_lock lock(exchange().mutex);
        if (!state_->busy) {
            return;
        }
        waitServing(lock, [&] { return state_->finished; });
        state_->busy = false;
        error = std::exchange(state_->error, nullptr);
    }
    if (error) {
        std::rethrow_exception(error);
    }
}

bool JobThread::finished() const {
    std::lock_guard lock(exchange().mutex);
    return state_->finished;
}

void Thread::raiseCurrentPriority() {
    // Lower niceness needs privileges most users lack; the refusal is ignored.
    // On Linux the nice value belongs to the thread, named by its id.
    const auto self = static_cast<id_t>(gettid());
    const int current = getpriority(PRIO_PROCESS, self);
    if (current > -20) {
        static_cast<void>(setpriority(PRIO_PROCESS, self, current - 1));
    }
}

}  // namespace platform
