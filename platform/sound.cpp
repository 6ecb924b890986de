// The default sound service: a wave file played by a command-line player.
#include <string>

#include "platform/backend.h"
#include "platform/process_helpers.h"
#include "platform/system.h"

namespace platform {

void Backend::playWave(std::string_view path, bool waitToEnd) {
    if (path.empty() || !fileExists(path)) {
        return;
    }
    for (const char* name : {"paplay", "aplay"}) {
        const std::string player = findOnPath(name);
        if (player.empty()) {
            continue;
        }
        std::vector<std::string> argv{player};
        if (std::string_view(name) == "aplay") {
            argv.push_back("-q");
        }
        argv.emplace_back(path);
        const pid_t pid = spawnProgram(argv, {}, true);
        // A player that was found but did not start ends the attempt; the next name is tried only
        // when one is not on the path.
        if (pid < 0) {
            return;
        }
        if (waitToEnd) {
            waitForProgram(pid);
        } else {
            // An ended child stays in the process table until it is collected, even when nobody
            // waits for the sound.
            reapWhenDone(pid);
        }
        return;
    }
}

}  // namespace platform
