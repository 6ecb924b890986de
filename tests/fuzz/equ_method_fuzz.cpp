// Feeds arbitrary bytes to the method-file reader as the content of an EQU
// file, writes what it read as a method file and reads that again: the reader
// and the writer must take any rows (ragged durations, missing lines, huge or
// negative numbers) without reading outside their arrays.
#include <cstddef>
#include <cstdint>
#include <string>

#include "data/rotor_speed_profile.h"
#include "fuzz_scratch_file.h"
#include "platform/headless/headless.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static platform::headless::Session session;
    session.clearTranscript();
    // Files made at the instrument ask for the scan cycle time.
    if (session.pendingAnswers() == 0) {
        session.enter("60");
    }
    const std::string input = fuzz_scratch::pathFor("equ_method_fuzz", ".EQU");
    if (!fuzz_scratch::write(input, data, size)) {
        return 0;
    }

    CRotorSpeedProfile profile;
    if (profile.ReadEquMethodFile(input.c_str())) {
        const std::string written = fuzz_scratch::pathFor("equ_method_fuzz", "_written.EQU");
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
