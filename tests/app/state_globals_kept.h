// Keeps every global of state/ (tests/app/state_globals.h lists them) as a
// test found it and gives it back at the test's end: the models' settings, the
// model flags and records, the preferences, the run's outcome and the paths.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>
#include <type_traits>
#include <vector>

#include "tests/app/state_globals.h"

namespace statekept {

// Calls visit(name, global) for every global of the list.
template <typename Visit>
void ForEachStateGlobal(Visit&& visit) {
#define VELMOR_VISIT_STATE_GLOBAL(name) visit(std::string_view(#name), name);
    VELMOR_STATE_GLOBALS(VELMOR_VISIT_STATE_GLOBAL)
#undef VELMOR_VISIT_STATE_GLOBAL
}

// What puts the global back as it is now. A plain record is kept byte for
// byte, so that it comes back exactly; a record holding strings, vectors or
// maps by its copy.
template <typename T>
std::function<void()> RestorerOf(T& global) {
    if constexpr (std::is_trivially_copyable_v<T>) {
        std::array<std::byte, sizeof(T)> bytes;
        std::memcpy(bytes.data(), &global, sizeof(T));
        return [&global, bytes] { std::memcpy(&global, bytes.data(), sizeof(T)); };
    } else {
        return [&global, saved = global] { global = saved; };
    }
}
// The stop flag, shared with worker threads, is read and set as the byte it is.
inline std::function<void()> RestorerOf(StopFlag& flag) {
    const std::uint8_t value = flag;
    return [&flag, value] { flag = value; };
}

// Gives back, at its end, every global handed to keep() as it was then.
class GlobalsGivenBack {
  public:
    GlobalsGivenBack() = default;
    ~GlobalsGivenBack() {
        for (const std::function<void()>& restore : restorers_) {
            restore();
        }
    }
    GlobalsGivenBack(const GlobalsGivenBack&) = delete;
    GlobalsGivenBack& operator=(const GlobalsGivenBack&) = delete;

  protected:
    template <typename T>
    void keep(T& global) {
        restorers_.push_back(RestorerOf(global));
    }

  private:
    std::vector<std::function<void()>> restorers_;
};

}  // namespace statekept

class StateGlobalsKept : statekept::GlobalsGivenBack {
  public:
    StateGlobalsKept() {
        statekept::ForEachStateGlobal([this](std::string_view, auto& global) { keep(global); });
    }
};
