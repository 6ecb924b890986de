// The installed back end, which the free functions of the platform layer
// forward to.
#include "platform/backend.h"

#include <atomic>
#include <stdexcept>

#include "platform/threads.h"

namespace platform {

namespace {
std::atomic<Backend*> installed{nullptr};
}

void installBackend(Backend* backend) {
    installed.store(backend);
    if (backend) {
        adoptWindowThread();
    }
}

Backend& backend() {
    Backend* b = installed.load();
    if (!b) {
        throw std::logic_error(
            "platform: no back end is installed (the program installs the Qt back end at "
            "start-up; a test creates a platform::headless::Session first)");
    }
    return *b;
}

Backend* installedBackend() {
    return installed.load();
}

}  // namespace platform
