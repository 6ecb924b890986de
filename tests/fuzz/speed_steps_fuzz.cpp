// Feeds arbitrary bytes to the speed-step file reader as the content of a
// file, then runs what the loaders and the rotor-speed plot run on a profile
// that was read: the scan check, the ramp check, the rpm(t) course and the
// method file written from it.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "data/rotor_speed_profile.h"
#include "platform/headless/headless.h"
#include "platform/system.h"

namespace {

const std::string& scratchPath() {
    static const std::string path =
        platform::tempFolder() + "/speed_steps_fuzz_" + std::to_string(::getpid()) + ".txt";
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static platform::headless::Session session;
    session.clearTranscript();
    std::FILE* file = std::fopen(scratchPath().c_str(), "wb");
    if (!file) {
        return 0;
    }
    std::fwrite(data, 1, size, file);
    std::fclose(file);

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
