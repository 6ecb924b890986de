// Helpers of the time-stamp check: the write time of a scan file as the
// check compares it, its printable date, and printf-style texts.
#pragma once

#include <string>

// The last-write time of the file in whole seconds since 1970. A file that
// cannot be opened for reading, or has no write time, is reported as
// "\n\aAttention: could not open %s" in the error box, and the result is
// false. Only the write time is used: creation times are not kept by every
// file system (nor can they be set), while the scan writers carry a source
// file's write time over to every rewritten copy.
bool ScanFileWriteSeconds(const std::string& path, double* seconds);

// The 24-character local date text of the C library ("Wed Jun 30 21:49:08
// 1993"), without a line end.
std::string FileDateText(double seconds);

// The printf-style text of the format and values.
std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));
