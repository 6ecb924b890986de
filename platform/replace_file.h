// The one way the program writes a file: the file is replaced whole or left
// as it was, and a failure comes back with the system's reason.
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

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

// For tests: while one lives, every replaceFileWhole (on any thread) fails
// after writing bytesBeforeFailure bytes of a file, with the error given
// (ENOSPC by default: a full disk). Not nested.
class FailingWritesForTests {
  public:
    explicit FailingWritesForTests(std::size_t bytesBeforeFailure, int error = ENOSPC);
    ~FailingWritesForTests();
    FailingWritesForTests(const FailingWritesForTests&) = delete;
    FailingWritesForTests& operator=(const FailingWritesForTests&) = delete;
};

}  // namespace platform
