// Runs Qt user-interface work on the thread that owns the widgets. Workers
// hand it over through the window thread's request queue, which the window
// thread also serves while it waits for them.
#pragma once

#include <QCoreApplication>
#include <QThread>
#include <type_traits>

#include "platform/threads.h"

namespace platform::qt {

inline bool isGuiThread() {
    return QCoreApplication::instance() &&
           QThread::currentThread() == QCoreApplication::instance()->thread();
}

template <class Work>
auto onGuiThread(Work&& work) {
    using Result = decltype(work());
    if (isGuiThread()) {
        return work();
    }
    if constexpr (std::is_void_v<Result>) {
        platform::runOnWindowThread(work);
    } else {
        Result result{};
        platform::runOnWindowThread([&] { result = work(); });
        return result;
    }
}

}  // namespace platform::qt
