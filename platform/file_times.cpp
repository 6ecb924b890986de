// File times in the 100 ns units since 1601-01-01 that the scan files keep.
#include <fcntl.h>
#include <sys/stat.h>

#include <cmath>
#include <string>

#include "platform/system.h"

namespace platform {

namespace {

// Seconds from 1601-01-01 to 1970-01-01.
constexpr std::int64_t epochGapSeconds = 11644473600LL;
constexpr std::int64_t ticksPerSecond = 10000000LL;

std::uint64_t fileTimeFrom(const statx_timestamp& t) {
    const std::int64_t seconds = t.tv_sec + epochGapSeconds;
    if (seconds < 0) {
        return 0;
    }
    return static_cast<std::uint64_t>(seconds) * ticksPerSecond + t.tv_nsec / 100;
}

timespec timespecFrom(std::uint64_t fileTime) {
    timespec t{};
    if (fileTime == 0) {
        t.tv_nsec = UTIME_OMIT;  // an unknown time leaves the file's time as it is
        return t;
    }
    t.tv_sec =
        static_cast<time_t>(static_cast<std::int64_t>(fileTime / ticksPerSecond) - epochGapSeconds);
    t.tv_nsec = static_cast<long>(fileTime % ticksPerSecond) * 100;
    return t;
}

}  // namespace

// The creation time is the birth time where the file system keeps one, else 0.
bool getFileTimes(std::string_view path, FileTimes& times) {
    const std::string p(path);
    struct statx info {};
    if (statx(AT_FDCWD, p.c_str(), 0, STATX_BTIME | STATX_ATIME | STATX_MTIME, &info) != 0) {
        return false;
    }
    times.creation = (info.stx_mask & STATX_BTIME) ? fileTimeFrom(info.stx_btime) : 0;
    times.access = fileTimeFrom(info.stx_atime);
    times.write = fileTimeFrom(info.stx_mtime);
    return true;
}

// A time of 0 is left as the file has it.
bool setFileTimes(std::string_view path, const FileTimes& times) {
    const std::string p(path);
    struct stat info {};
    if (stat(p.c_str(), &info) != 0) {
        return false;  // also when both times are left alone
    }
    const timespec both[2] = {timespecFrom(times.access), timespecFrom(times.write)};
    return utimensat(AT_FDCWD, p.c_str(), both, 0) == 0;
}

std::uint64_t fileTimeFromUnixSeconds(double seconds) {
    const double ticks = std::round((seconds + static_cast<double>(epochGapSeconds)) *
                                    static_cast<double>(ticksPerSecond));
    if (!(ticks > 0)) {
        return 0;
    }
    if (ticks >= 18446744073709551615.0) {
        return UINT64_MAX;
    }
    return static_cast<std::uint64_t>(ticks);
}

double unixSecondsFromFileTime(std::uint64_t fileTime) {
    const auto whole = static_cast<std::int64_t>(fileTime / ticksPerSecond) - epochGapSeconds;
    const auto fraction = static_cast<double>(fileTime % ticksPerSecond) / ticksPerSecond;
    return static_cast<double>(whole) + fraction;
}

}  // namespace platform
