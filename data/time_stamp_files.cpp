/*
 * Reads file write times as whole seconds and formats dates and messages for the time-stamp check.
 */
#include "data/time_stamp_files.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <ctime>

#include "numerics/error_box.h"
#include "platform/system.h"

bool ScanFileWriteSeconds(const std::string& path, double* seconds) {
    platform::FileTimes times;
    // A write time of 0 counts as no time at all; *seconds is left untouched on failure.
    if (!platform::fileExists(path) || !platform::getFileTimes(path, times) || times.write == 0) {
        ErrorBox(FormatText("\n\aAttention: could not open %s", path.c_str()).c_str(), 0);
        return false;
    }
    *seconds = std::floor(platform::unixSecondsFromFileTime(times.write));
    return true;
}

std::string FileDateText(double seconds) {
    const auto t = static_cast<std::time_t>(seconds);
    std::tm local{};
    char text[64] = {};
    if (localtime_r(&t, &local) == nullptr ||
        std::strftime(text, sizeof text, "%a %b %e %H:%M:%S %Y", &local) == 0) {
        return "(no date)";
    }
    return text;
}

std::string FormatText(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    // The measuring pass uses up args, so the writing pass needs its own copy.
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    if (length > 0) {
        // The size includes the terminating null, which lands on the string's own terminator. A
        // format error gives a negative length and an empty text.
        std::vsnprintf(text.data(), text.size() + 1, format, again);
    }
    va_end(again);
    return text;
}
