// The three ways a write fails that the writers' tests try: a folder the
// program may not write in, a disk that fills after some bytes, and a target
// whose parent is a plain file; and the check that a failure left the folder
// as it was.
#pragma once

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/replace_file.h"

namespace write_faults {

// Makes a folder read-only for this thread. Under root, which may write
// anywhere, the thread also gives up the capability to override file
// permissions while the object lives (capabilities are per thread).
class UnwritableFolder {
  public:
    explicit UnwritableFolder(std::string folder) : folder_(std::move(folder)) {
        chmod(folder_.c_str(), 0555);
        if (geteuid() == 0) {
            header_.version = _LINUX_CAPABILITY_VERSION_3;
            syscall(SYS_capget, &header_, saved_);
            __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
            reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
            dropped_ = syscall(SYS_capset, &header_, reduced) == 0;
        }
    }
    ~UnwritableFolder() {
        if (dropped_) {
            syscall(SYS_capset, &header_, saved_);
        }
        chmod(folder_.c_str(), 0755);
    }
    UnwritableFolder(const UnwritableFolder&) = delete;
    UnwritableFolder& operator=(const UnwritableFolder&) = delete;

  private:
    std::string folder_;
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
    bool dropped_ = false;
};

enum class Fault { UnwritableFolder, FullAfterBytes, ParentIsAFile };

inline const char* nameOf(Fault fault) {
    switch (fault) {
        case Fault::UnwritableFolder:
            return "UnwritableFolder";
        case Fault::FullAfterBytes:
            return "FullAfterBytes";
        case Fault::ParentIsAFile:
            return "ParentIsAFile";
    }
    return "?";
}

// The reason the system gives for each fault.
inline std::string reasonOf(Fault fault) {
    switch (fault) {
        case Fault::UnwritableFolder:
            return "Permission denied";
        case Fault::FullAfterBytes:
            return "No space left on device";
        case Fault::ParentIsAFile:
            return "Not a directory";
    }
    return "";
}

// Holds a fault while it lives. For ParentIsAFile the writer is to be given
// a path below a plain file: blockedPath(folder, name).
class ActiveFault {
  public:
    ActiveFault(Fault fault, const std::string& folder, std::size_t bytes = 100) {
        if (fault == Fault::UnwritableFolder) {
            unwritable_.emplace(folder);
        } else if (fault == Fault::FullAfterBytes) {
            full_ = std::make_unique<platform::FailingWritesForTests>(bytes);
        }
    }

  private:
    std::optional<UnwritableFolder> unwritable_;
    std::unique_ptr<platform::FailingWritesForTests> full_;
};

// A path whose parent is a plain file (created here).
inline std::string blockedPath(const std::string& folder, const std::string& name) {
    const std::string plain = folder + "/plain-file";
    std::ofstream(plain) << "not a folder";
    return plain + "/" + name;
}

// Every file of a folder (recursively) with its bytes.
inline std::map<std::string, std::string> snapshot(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            files[entry.path().string()] = {std::istreambuf_iterator<char>(in), {}};
        }
    }
    return files;
}

}  // namespace write_faults
