// Feeds arbitrary bytes to the speed-step file reader as the content of a
// file, then runs what the loaders and the rotor-speed plot run on a profile
// that was read: the scan check, the ramp check, the rpm(t) course and the
// method file written from it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "data/rotor_speed_profile.h"
#include "fuzz_scratch_file.h"
#include "platform/headless/headless.h"

namespace {

const std::string& scratchPath() {
    static const std::string path = fuzz_scratch::pathFor("speed_steps_fuzz", ".txt");
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static platform::headless::Session session;
    session.clearTranscript();
    if (!fuzz_scratch::write(scratchPath(), data, size)) {
        return 0;
    }

    CRotorSpeedProfile profile;
    profile.Load(scratchPath().c_str());
    ScanHeader scans[4];
    const double times[] = {0, 30, 900, 40000};
    const float speeds[] = {0, 3000, 50000, 20000};
    for (int i = 1; i <= 3; ++i) {
        scans[i].dRecordedTime = times[i];
        scans[i].fRpm = speeds[i];
    }
    profile.CheckAgainstScans(3, scans);
    profile.CheckAndFixRamps(false);
    profile.BuildRpmTimeCourse();
    profile.WriteEquMethodFile((scratchPath() + ".EQU").c_str(), 90, 20, 3, 2, false);
    std::remove((scratchPath() + "_fixed").c_str());
    return 0;
}
