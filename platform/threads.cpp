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

Exchange& exchange() {
    static Exchange instance;
    return instance;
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
    std::unique_lock lock(ex.mutex);
    ex.changed.wait(lock, [&] { return item->done; });
    if (item->error) {
        std::rethrow_exception(item->error);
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
            item->error = error;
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
            state->error = error;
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
        Exchange& ex = exchange();
        std::unique_lock lock(ex.mutex);
        while (!state_->finished) {
            if (!ex.requests.empty()) {
                lock.unlock();
                serveWindowThreadRequests();
                lock.lock();
                continue;
            }
            ex.changed.wait(lock);
        }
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
