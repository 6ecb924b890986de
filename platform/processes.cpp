// The default process services: other programs started without a shell,
// with an argument vector and a working folder of their own.
#include <fcntl.h>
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

pid_t spawnProgram(const std::vector<std::string>& argv, std::string_view workDir, bool quiet) {
    // Also guards args.front() below, which needs at least one argument.
    if (argv.empty() || argv.front().empty()) {
        return -1;
    }
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv) {
        // The pointers borrow the strings of argv, which must stay unchanged until the spawn
        // returns. The cast only meets the C signature; posix_spawnp does not write to the
        // arguments.
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // A string_view need not end in a null character, so the C call gets a copy that does.
    const std::string folder(workDir);
    if (!folder.empty()) {
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    }
    if (quiet) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    }
    pid_t pid = -1;
    // The error comes back as the return value, not through errno. The folder and output actions
    // run in the child alone.
    const int error = posix_spawnp(&pid, args.front(), &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : -1;
}

int waitForProgram(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        // A signal handled by this process can interrupt the wait, which is then simply repeated.
        if (errno != EINTR) {
            return -1;
        }
    }
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status);
    }
    return -1;  // killed by a signal
}

// A detached thread blocks until the child ends, so the caller goes on at once. Nothing else
// should wait for the same pid, as its status can be collected only once.
void reapWhenDone(pid_t pid) {
    std::thread([pid] { waitForProgram(pid); }).detach();
}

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
            // An empty entry stands for the current folder: "/bin::/usr/bin" is searched as /bin,
            // then ".", then /usr/bin.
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
    const pid_t pid = spawnProgram(argv, workDir, false);
    // A failed start must not reach waitpid, where -1 would mean any child.
    if (pid < 0) {
        return false;
    }
    reapWhenDone(pid);
    return true;
}

int Backend::runProgramAndWait(const std::vector<std::string>& argv, std::string_view workDir) {
    const pid_t pid = spawnProgram(argv, workDir, false);
    return pid < 0 ? -1 : waitForProgram(pid);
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
