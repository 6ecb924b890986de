// Files replaced whole through a temporary file beside the target.
#include "platform/replace_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <system_error>

namespace platform {

namespace {

namespace fs = std::filesystem;

// The test hook: bytes a file may take before its writes fail, and the error.
constexpr std::size_t kNoLimit = static_cast<std::size_t>(-1);
// writeAll reads the limit once at its start, so a change takes effect from the next call and not
// part-way through one.
std::atomic<std::size_t> writeLimit{kNoLimit};
std::atomic<int> writeLimitError{ENOSPC};
// With the limit counted across files: the bytes written so far.
std::atomic<bool> writeLimitAcrossFiles{false};
// Grows with every write, whether a limit is set or not; FailingWritesForTests sets it back to
// zero when it begins counting.
std::atomic<std::size_t> bytesWrittenAcrossFiles{0};

// Shared by all threads, so that two calls running at once in this process do not choose the same
// temporary name.
std::atomic<unsigned> temporaryCounter{0};

WriteResult failure(int error) {
    return {false, std::error_code(error, std::generic_category()).message()};
}

// The file a path stands for: a symbolic link is replaced by the file it
// names, so that the link stays a link.
std::string resolvedTarget(std::string_view path) {
    std::error_code error;
    const fs::path target(path);
    // symlink_status looks at the link itself, and canonical then follows the whole chain. The
    // temporary is thus made in the real file's folder, which keeps the later rename within one
    // file system.
    if (fs::is_symlink(fs::symlink_status(target, error))) {
        const fs::path real = fs::canonical(target, error);
        if (!error) {
            return real.string();
        }
    }
    return std::string(path);
}

// The folder a temporary is made in: "a.txt" gives ".", "/a.txt" gives "/" and "/data/a.txt" gives
// "/data".
std::string folderOf(const std::string& target) {
    const std::size_t slash = target.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : target.substr(0, slash);
}

// Empty when the path ends in a slash; the callers take that as a folder and answer EISDIR.
std::string nameOf(const std::string& target) {
    const std::size_t slash = target.rfind('/');
    return slash == std::string::npos ? target : target.substr(slash + 1);
}

// Creates a new, hidden temporary file in the folder; returns its descriptor
// (or -1 with errno set) and its path.
int createTemporary(const std::string& folder, const std::string& name, std::string& temporary) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        // For "report.txt" in "/data", process 412 and counter 3, this gives
        // "/data/.report.txt.tmp412-3".
        temporary = folder + "/." + name + ".tmp" + std::to_string(getpid()) + "-" +
                    std::to_string(temporaryCounter.fetch_add(1));
        // O_EXCL refuses a name that already exists, even as a symbolic link, so a file left by an
        // earlier run is not written into.
        const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Only a taken name is worth another try with the next counter value; any other error goes
        // back at once, with errno untouched for the caller.
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

// Writes everything, resuming after interruptions and short writes; returns 0
// or the error.
int writeAll(int fd, std::string_view contents) {
    std::size_t limit = writeLimit.load();
    if (limit != kNoLimit && writeLimitAcrossFiles.load()) {
        const std::size_t used = bytesWrittenAcrossFiles.load();
        // With a limit of 100 and 70 bytes already written, this file may take 30. Once the limit
        // is used up the result is 0, as the unsigned subtraction would otherwise wrap to a huge
        // number.
        limit = used < limit ? limit - used : 0;
    }
    std::size_t done = 0;
    while (done < contents.size()) {
        std::size_t chunk = contents.size() - done;
        // With a limit of 10 and 25 bytes to write, the first pass is cut to 10 and the second
        // returns the error, so exactly the allowed bytes reach the file. Contents of exactly 10
        // bytes succeed.
        if (limit != kNoLimit && done + chunk > limit) {
            if (done >= limit) {
                return writeLimitError.load();
            }
            chunk = limit - done;
        }
        const ssize_t written = write(fd, contents.data() + done, chunk);
        if (written < 0) {
            // An interrupted write has taken nothing, so the same chunk is tried again.
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        done += static_cast<std::size_t>(written);
        bytesWrittenAcrossFiles += static_cast<std::size_t>(written);
    }
    return 0;
}

// Writes, flushes and closes the temporary file; 0 or the error.
int fillAndClose(int fd, std::string_view contents, const std::string& target) {
    int error = writeAll(fd, contents);
    struct stat existing {};
    // The mask keeps the permission, set-id and sticky bits and drops the file type. This follows
    // the writing because a write can clear the set-id bits. Without an existing target the mode
    // from creation stays.
    if (error == 0 && stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode) &&
        fchmod(fd, existing.st_mode & 07777) != 0) {
        error = errno;
    }
    // The data must be on the disk before the rename; otherwise a crash could leave the target's
    // name on a file whose contents never arrived.
    if (error == 0 && fsync(fd) != 0) {
        error = errno;
    }
    // Closed on every path so that the descriptor does not leak. Its error counts only when
    // nothing failed earlier, which keeps the first cause as the one reported.
    if (close(fd) != 0 && error == 0) {
        error = errno;
    }
    return error;
}

// Makes the rename itself lasting; the target is already replaced, so a
// failure here changes nothing a reader would see.
void syncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

// A device or pipe (/dev/null, /dev/full) is written where it is: renaming a
// file over it would put a plain file in the device's place.
WriteResult writeInPlace(const std::string& target, std::string_view contents) {
    // Without O_CREAT, a device that vanished since the check is an error and does not become a
    // plain file. There is no fsync afterwards, as pipes refuse it.
    const int fd = open(target.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        return failure(errno);
    }
    int error = writeAll(fd, contents);
    if (close(fd) != 0 && error == 0) {
        error = errno;
    }
    return error == 0 ? WriteResult{} : failure(error);
}

bool isDeviceOrPipe(const std::string& target) {
    struct stat info {};
    // A missing target gives false and so takes the path that creates a new file.
    return stat(target.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
}

}  // namespace

WriteResult replaceFileWhole(std::string_view path, std::string_view contents) {
    if (path.empty()) {
        return failure(ENOENT);
    }
    const std::string target = resolvedTarget(path);
    if (isDeviceOrPipe(target)) {
        return writeInPlace(target, contents);
    }
    const std::string folder = folderOf(target);
    const std::string name = nameOf(target);
    if (name.empty()) {
        return failure(EISDIR);
    }
    std::string temporary;
    const int fd = createTemporary(folder, name, temporary);
    if (fd < 0) {
        return failure(errno);
    }
    int error = fillAndClose(fd, contents, target);
    // The rename swaps the name in one step: a reader opening the target finds the old file or the
    // complete new one.
    if (error == 0 && std::rename(temporary.c_str(), target.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        unlink(temporary.c_str());
        return failure(error);
    }
    syncFolder(folder);
    return {};
}

WriteResult replaceFileWhole(std::string_view path, const std::function<void(std::FILE*)>& write) {
    char* buffer = nullptr;
    std::size_t size = 0;
    // The stream allocates buffer and grows it; buffer and size are valid only after a flush or
    // close, and the caller must free the memory.
    std::FILE* memory = open_memstream(&buffer, &size);
    if (!memory) {
        return failure(errno);
    }
    write(memory);
    const bool complete = std::fflush(memory) == 0 && !std::ferror(memory);
    // Taken before fclose can change errno. ENOMEM stands in when errno is zero, since an error of
    // 0 would read as success.
    const int error = complete ? 0 : (errno != 0 ? errno : ENOMEM);
    std::fclose(memory);
    const std::unique_ptr<char, decltype(&std::free)> owned(buffer, &std::free);
    if (!complete) {
        return failure(error);
    }
    return replaceFileWhole(path, std::string_view(buffer, size));
}

FileSetReplacement::~FileSetReplacement() {
    if (committed_) {
        return;
    }
    // After a failed commit, undo has put the new contents back under the temporary names of
    // exchanged members, so this removes those and not the old files.
    for (const Member& member : members_) {
        unlink(member.temporary.c_str());
    }
}

WriteResult FileSetReplacement::fail(const Member& member, int error) {
    // Keeps the path as the caller gave it, not the resolved target.
    failedPath_ = member.path;
    return failure(error);
}

WriteResult FileSetReplacement::reserve(std::string_view path, std::size_t bytes) {
    Member member;
    member.path = std::string(path);
    member.target = resolvedTarget(path);
    const std::string name = nameOf(member.target);
    struct stat info {};
    if (path.empty() || name.empty()) {
        return fail(member, path.empty() ? ENOENT : EISDIR);
    }
    // Only a plain file can be put back when the set fails.
    if (stat(member.target.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        // Unlike replaceFileWhole, a set does not write devices or pipes in place; it refuses
        // them.
        return fail(member, S_ISDIR(info.st_mode) ? EISDIR : EINVAL);
    }
    const int fd = createTemporary(folderOf(member.target), name, member.temporary);
    if (fd < 0) {
        return fail(member, errno);
    }
    // A file system that cannot set room aside is written without.
    int error = bytes > 0 && fallocate(fd, 0, 0, static_cast<off_t>(bytes)) != 0 ? errno : 0;
    // Other errors stay, ENOSPC among them, which is how a full disk refuses the set at this
    // point.
    if (error == EOPNOTSUPP || error == EINVAL) {
        error = 0;
    }
    if (close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error != 0) {
        // The member is not in members_ yet, so the destructor would not find this temporary.
        unlink(member.temporary.c_str());
        return fail(member, error);
    }
    members_.push_back(std::move(member));
    return {};
}

WriteResult FileSetReplacement::write(std::string_view path, std::string_view contents) {
    for (Member& member : members_) {
        // Paths are compared as text, exactly as given to reserve. Of two members with the same
        // path only the first is ever filled, and commit then refuses the set.
        if (member.path != path) {
            continue;
        }
        const int fd = open(member.temporary.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        const int error = fd < 0 ? errno : fillAndClose(fd, contents, member.target);
        if (error != 0) {
            return fail(member, error);
        }
        member.written = true;
        return {};
    }
    Member unknown;
    unknown.path = std::string(path);
    return fail(unknown, ENOENT);
}

// Puts one member's temporary in place of its target; 0 or the error.
int FileSetReplacement::put(Member& member) {
    const char* temporary = member.temporary.c_str();
    const char* target = member.target.c_str();
    struct stat info {};
    // lstat looks at the name itself, so a target that has become a symbolic link since reserve is
    // refused below as not regular.
    if (lstat(target, &info) != 0) {
        // RENAME_NOREPLACE fails if a file has appeared since the check. Overwriting it would lose
        // it, as undo simply deletes a Created target.
        if (renameat2(AT_FDCWD, temporary, AT_FDCWD, target, RENAME_NOREPLACE) != 0) {
            return errno;
        }
        member.step = Step::Created;
        return 0;
    }
    if (!S_ISREG(info.st_mode)) {
        return S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    }
    // Both names swap in one step, leaving the old file under the temporary name, where undo can
    // fetch it back.
    if (renameat2(AT_FDCWD, temporary, AT_FDCWD, target, RENAME_EXCHANGE) == 0) {
        member.step = Step::Exchanged;
        return 0;
    }
    // EINVAL is how a file system without exchange answers; only then is the two-step way below
    // used.
    if (errno != EINVAL) {
        return errno;
    }
    member.backup = member.temporary + "-old";
    if (rename(target, member.backup.c_str()) != 0) {
        return errno;
    }
    member.step = Step::MovedAside;
    if (rename(temporary, target) != 0) {
        // Saved before the next rename can overwrite errno. The old file goes back here because
        // commit's undo does not cover the member that failed.
        const int error = errno;
        rename(member.backup.c_str(), target);
        member.step = Step::Pending;
        return error;
    }
    return 0;
}

// Gives the first done members' targets their old files back.
void FileSetReplacement::undo(std::size_t done) {
    // Runs backwards, so that with two members on one target the later replacement is taken off
    // first.
    while (done > 0) {
        Member& member = members_[--done];
        const char* target = member.target.c_str();
        switch (member.step) {
            case Step::Exchanged:
                renameat2(AT_FDCWD, member.temporary.c_str(), AT_FDCWD, target, RENAME_EXCHANGE);
                break;
            case Step::MovedAside:
                rename(member.backup.c_str(), target);
                break;
            case Step::Created:
                unlink(target);
                break;
            case Step::Pending:
                break;
        }
        member.step = Step::Pending;
    }
}

WriteResult FileSetReplacement::commit() {
    // Checked for the whole set before the first target is touched; an unwritten member would put
    // its empty temporary in place.
    for (const Member& member : members_) {
        if (!member.written) {
            return fail(member, ENODATA);
        }
    }
    for (std::size_t i = 0; i < members_.size(); ++i) {
        if (const int error = put(members_[i]); error != 0) {
            // Covers members 0 to i - 1; put has already dealt with member i.
            undo(i);
            return fail(members_[i], error);
        }
    }
    // Old files are deleted only from here on, since undo needs them until the last put has
    // succeeded.
    committed_ = true;
    std::set<std::string> folders;
    for (const Member& member : members_) {
        if (member.step == Step::Exchanged) {
            unlink(member.temporary.c_str());
        } else if (member.step == Step::MovedAside) {
            unlink(member.backup.c_str());
        }
        folders.insert(folderOf(member.target));
    }
    for (const std::string& folder : folders) {
        syncFolder(folder);
    }
    return {};
}

WriteResult replaceFilesTogether(const std::vector<FileContents>& files, std::string* failedPath) {
    FileSetReplacement set;
    WriteResult result;
    // All reservations come before the first write, so a refusal of the last file costs no
    // writing. Each loop stops at the first failure, and the set's destructor cleans up.
    for (std::size_t i = 0; i < files.size() && result; ++i) {
        result = set.reserve(files[i].path, files[i].text.size());
    }
    for (std::size_t i = 0; i < files.size() && result; ++i) {
        result = set.write(files[i].path, files[i].text);
    }
    if (result) {
        result = set.commit();
    }
    if (!result && failedPath) {
        *failedPath = set.failedPath();
    }
    return result;
}

FailingWritesForTests::FailingWritesForTests(std::size_t bytesBeforeFailure, int error,
                                             Count count) {
    writeLimitError.store(error);
    writeLimitAcrossFiles.store(count == Count::AcrossFiles);
    bytesWrittenAcrossFiles.store(0);
    // Stored last because writeAll reads it first: a thread that sees the limit also finds its
    // error and counting mode set.
    writeLimit.store(bytesBeforeFailure);
}

FailingWritesForTests::~FailingWritesForTests() {
    writeLimit.store(kNoLimit);
    writeLimitAcrossFiles.store(false);
}

}  // namespace platform
