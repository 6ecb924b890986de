// The default folders and clock of a back end, and the end of the program.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <system_error>
#include <thread>

#include "platform/backend.h"
#include "platform/system.h"

namespace platform {

namespace {

std::string withoutTrailingSeparator(std::string path) {
    // Stops at one character so that the root folder "/" survives; "/tmp//" becomes "/tmp".
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

// An absolute folder named by the variable, else the folder below $HOME.
std::string baseFolder(const char* variable, const char* belowHome) {
    if (const char* value = std::getenv(variable); value && value[0] == '/') {
        return withoutTrailingSeparator(value);
    }
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
        return withoutTrailingSeparator(home) + "/" + belowHome;
    }
    return {};
}

}  // namespace

std::string Backend::programFolder() {
    std::error_code error;
    // The link names the running binary whatever the current folder or argv[0] is; the current
    // folder serves only when it cannot be read.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        return withoutTrailingSeparator(exe.parent_path().string());
    }
    return withoutTrailingSeparator(std::filesystem::current_path().string());
}

std::string Backend::tempFolder() {
    const char* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset.
    std::string folder = tmp && *tmp ? tmp : "/tmp";
    std::error_code error;
    // A relative TMPDIR is taken from the current folder, and is used as it stands if that fails.
    const std::filesystem::path absolute = std::filesystem::absolute(folder, error);
    return withoutTrailingSeparator(error ? folder : absolute.string());
}

std::string Backend::userConfigFolder() {
    return baseFolder("XDG_CONFIG_HOME", ".config");
}

std::string Backend::userCacheFolder() {
    return baseFolder("XDG_CACHE_HOME", ".cache");
}

std::uint32_t Backend::tickCountMs() {
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    // The cast keeps the low 32 bits, so the count wraps after about 49.7 days. Unsigned
    // differences between two readings stay right across one wrap.
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

TimeOfDay Backend::localTimeOfDay() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // Fills the caller's own structure, where localtime would share one between threads.
    localtime_r(&now, &local);
    return {local.tm_hour, local.tm_min, local.tm_sec};
}

void Backend::sleepMs(std::uint32_t ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void endProgram(int exitCode) {
    std::cout.flush();
    std::cerr.flush();
    // A null argument flushes every open C output stream. The exit below then runs static
    // destructors, but not those of objects still on the stack.
    std::fflush(nullptr);
    std::exit(exitCode);
}

}  // namespace platform
