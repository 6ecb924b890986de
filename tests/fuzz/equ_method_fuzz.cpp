// Feeds arbitrary bytes to the method-file reader as the content of an EQU
// file, writes what it read as a method file and reads that again: the reader
// and the writer must take any rows (ragged durations, missing lines, huge or
// negative numbers) without reading outside their arrays.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "data/rotor_speed_profile.h"
#include "platform/headless/headless.h"
#include "platform/system.h"

namespace {

std::string ScratchPath(const char* suffix) {
    return platform::tempFolder() + "/equ_method_fuzz_" + std::to_string(::getpid()) + suffix;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static platform::headless::Session session;
    session.clearTranscript();
    // Files made at the instrument ask for the scan cycle time.
    if (session.pendingAnswers() == 0) {
        session.enter("60");
    }
    const std::string input = ScratchPath(".EQU");
    std::FILE* file = std::fopen(input.c_str(), "wb");
    if (!file) {
        return 0;
    }
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    CRotorSpeedProfile profile;
    if (profile.ReadEquMethodFile(input.c_str())) {
        const std::string written = ScratchPath("_written.EQU");
        if (profile.WriteEquMethodFile(written.c_str(), 90, 20, 3, 2, false)) {
            if (session.pendingAnswers() == 0) {
                session.enter("60");
            }
            CRotorSpeedProfile back;
            back.ReadEquMethodFile(written.c_str());
        }
    }
    return 0;
}
