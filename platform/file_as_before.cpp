/*
 * The constructor takes the file's bytes into memory, and PutBack writes them back whole or, when
 * none were taken, removes what has since appeared at the path.
 */
#include "platform/file_as_before.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

#include "platform/replace_file.h"

namespace platform {

FileAsBefore::FileAsBefore(std::string path) : path_(std::move(path)) {
    std::ifstream in(path_, std::ios::binary);
    if (!path_.empty() && in) {
        contents_ = std::string(std::istreambuf_iterator<char>(in), {});
    }
}

void FileAsBefore::PutBack() const {
    if (path_.empty()) {
        return;
    }
    // An empty file was kept as an empty string, which still counts as contents, so it comes back
    // empty.
    if (contents_) {
        replaceFileWhole(path_, *contents_);
        return;
    }
    std::error_code error;
    std::filesystem::remove(path_, error);
}

}  // namespace platform
