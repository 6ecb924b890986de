// Helpers shared by the default process and sound services.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The path of an executable: the name itself when it contains a '/', else the
// first match on PATH. Empty when none is found.
std::string findOnPath(std::string_view name);

// Starts argv[0] (searched on PATH when it names no folder) in workDir, or in
// the program's current folder when workDir is empty, without a shell. The
// program's own current folder is never changed. Quiet sends the child's
// output to /dev/null. Returns the child's id, or -1 when it did not start.
pid_t spawnProgram(const std::vector<std::string>& argv, std::string_view workDir, bool quiet);
// Waits for the child; its exit status, or -1 when it was killed.
int waitForProgram(pid_t pid);
// Collects the child when it ends, so that no finished program lingers.
void reapWhenDone(pid_t pid);

}  // namespace platform
