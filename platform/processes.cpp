// The default process services: other programs started without a shell,
// with an argument vector and a working folder of their own.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend.h"
#include "platform/process_helpers.h"

extern char** environ;

namespace platform {

namespace {

// Starts argv[0] (searched on PATH when it names no folder) in workDir, or in
// the program's current folder when workDir is empty. The program's own
// current folder is never changed. Returns the child's id, or -1.
pid_t spawn(const std::vector<std::string>& argv, std::string_view workDir) {
    if (argv.empty() || argv.front().empty()) {
        return -1;
    }
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string folder(workDir);
    if (!folder.empty()) {
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    }
    pid_t pid = -1;
    const int error = posix_spawnp(&pid, args.front(), &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : -1;
}

int waitForChild(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status);
    }
    return -1;  // killed by a signal
}

}  // namespace

std::string findOnPath(std::string_view name) {
    if (name.empty()) {
        return {};
    }
    if (name.find('/') != std::string_view::npos) {
        const std::string path(name);
        return access(path.c_str(), X_OK) == 0 ? path : std::string{};
    }
    const char* path = std::getenv("PATH");
    std::string_view rest = path ? path : "/usr/local/bin:/usr/bin:/bin";
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        std::string folder(rest.substr(0, colon));
        rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
        if (folder.empty()) {
            folder = ".";
        }
        std::string candidate = folder + "/" + std::string(name);
        if (access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return {};
}

bool Backend::startProgram(const std::vector<std::string>& argv, std::string_view workDir) {
    const pid_t pid = spawn(argv, workDir);
    if (pid < 0) {
        return false;
    }
    // Reap the child when it ends, so that no finished program lingers.
    std::thread([pid] { waitForChild(pid); }).detach();
    return true;
}

int Backend::runProgramAndWait(const std::vector<std::string>& argv, std::string_view workDir) {
    const pid_t pid = spawn(argv, workDir);
    return pid < 0 ? -1 : waitForChild(pid);
}

bool Backend::openTextFile(std::string_view path) {
    const std::string opener = findOnPath("xdg-open");
    return !opener.empty() && startProgram({opener, std::string(path)}, {});
}

bool Backend::openUrl(std::string_view url) {
    const std::string opener = findOnPath("xdg-open");
    return !opener.empty() && startProgram({opener, std::string(url)}, {});
}

}  // namespace platform
