// Feeds arbitrary bytes to the program's list-file reader as the content of
// a list file the user chose, then puts what it read into the file list and
// applies the file-list edits to it, as the tools that rewrite scans do.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "data/file_list.h"
#include "platform/headless/headless.h"
#include "platform/system.h"

namespace {

const std::string& scratchPath() {
    static const std::string path =
        platform::tempFolder() + "/list_file_fuzz_" + std::to_string(::getpid()) + ".ra1";
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static platform::headless::Session session;
    std::FILE* file = std::fopen(scratchPath().c_str(), "wb");
    if (!file) {
        return 0;
    }
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    session.clearTranscript();
    ListFileContents contents;
    if (ReadListFile(scratchPath(), contents)) {
        FreeFileList();
        ppListFiles.emplace_back();
        for (const std::string& name : contents.names) {
            ppListFiles.push_back(WithTrailingSeparator(contents.folder) + name);
        }
        nListFiles = static_cast<int>(ppListFiles.size()) - 1;
        SetFileListCell(static_cast<int>(size % 10));
        SetFileListFolderNumber(static_cast<int>(size));
        SetFileListFolder("/fuzz");
    }
    FreeFileList();
    return 0;
}
