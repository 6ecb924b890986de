// The one way the program writes a file: the file is replaced whole or left
// as it was, and a failure comes back with the system's reason.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// What a write came to: success, or the system's reason for the failure
// ("No space left on device", "Permission denied", ...).
struct WriteResult {
    bool ok = true;
    std::string reason;
    explicit operator bool() const { return ok; }
};

// Replaces the file at path with contents. The contents go to a temporary
// file in the target's folder, which is flushed to the disk and closed, each
// result checked, and then renamed over the target (one step on one file
// system). On any failure the temporary file is removed, the target is left
// as it was and the reason is returned. A symbolic link is followed: the file
// it names is replaced. An existing target's permission bits are kept; a new
// file gets those the process's umask allows. File times are those of a new
// file; callers that keep a file's times set them afterwards.
WriteResult replaceFileWhole(std::string_view path, std::string_view contents);

// As above, with the contents produced by write, which prints into a stream
// kept in memory until it returns.
WriteResult replaceFileWhole(std::string_view path, const std::function<void(std::FILE*)>& write);

// A set of files replaced together, all or none. reserve() makes an empty
// temporary file beside a target, with room for the bytes given where the
// file system can set room aside, so that a target that is a folder, a folder
// that takes no new file, a read-only file system or a full disk refuses the
// set before anything is written; write() fills a reserved target's temporary and
// flushes it to the disk; commit() then puts every temporary in place of its
// target in one step each, and when one of these steps fails, those done
// before it are undone. A set that is not committed, or whose commit failed,
// removes its temporaries: every target is left byte-identical. failedPath()
// names the target of the last failure.
class FileSetReplacement {
  public:
    FileSetReplacement() = default;
    ~FileSetReplacement();
    FileSetReplacement(const FileSetReplacement&) = delete;
    FileSetReplacement& operator=(const FileSetReplacement&) = delete;

    WriteResult reserve(std::string_view path, std::size_t bytes = 0);
    WriteResult write(std::string_view path, std::string_view contents);
    WriteResult commit();
    const std::string& failedPath() const { return failedPath_; }

  private:
    // Where a member's target stands during the commit: not yet replaced;
    // exchanged with the temporary (which now holds the old file); moved
    // aside to the backup first (where the file system cannot exchange); or
    // made new where there was none.
    enum class Step { Pending, Exchanged, MovedAside, Created };
    struct Member {
        std::string path, target, temporary, backup;
        bool written = false;
        Step step = Step::Pending;
    };
    WriteResult fail(const Member& member, int error);
    int put(Member& member);
    void undo(std::size_t done);

    std::vector<Member> members_;
    std::string failedPath_;
    bool committed_ = false;
};

// One file of a set and the bytes it is to hold.
struct FileContents {
    std::string path;
    std::string text;
};

// Replaces the files as one set (FileSetReplacement): every one of them, or
// none, each then left byte-identical. On failure the system's reason comes
// back, and failedPath (when given) names the file it concerns.
WriteResult replaceFilesTogether(const std::vector<FileContents>& files,
                                 std::string* failedPath = nullptr);

// For tests: while one lives, every replaceFileWhole and every
// FileSetReplacement::write (on any thread) fails after writing
// bytesBeforeFailure bytes of a file, with the error given
// (ENOSPC by default: a full disk). Counted across files, the bytes are
// those of every file written while it lives: a small disk that fills
// part-way through a set of files. Not nested.
class FailingWritesForTests {
  public:
    enum class Count { PerFile, AcrossFiles };
    explicit FailingWritesForTests(std::size_t bytesBeforeFailure, int error = ENOSPC,
                                   Count count = Count::PerFile);
    ~FailingWritesForTests();
    FailingWritesForTests(const FailingWritesForTests&) = delete;
    FailingWritesForTests& operator=(const FailingWritesForTests&) = delete;
};

}  // namespace platform
