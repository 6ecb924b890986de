// The scratch file a fuzz target hands to a reader: one path per process in
// the temporary folder, written with the fuzzer's bytes before each run.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/system.h"

namespace fuzz_scratch {

inline std::string pathFor(const char* target, const char* extension) {
    return platform::tempFolder() + "/" + target + "_" + std::to_string(::getpid()) + extension;
}

// Replaces the file's content by the bytes; false when it cannot be written.
inline bool write(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        return false;
    }
    const bool written = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

}  // namespace fuzz_scratch
