// Feeds arbitrary bytes to the program's list-file reader as the content of
// a list file the user chose, then puts what it read into the file list and
// applies the file-list edits to it, as the tools that rewrite scans do.
#include <cstddef>
#include <cstdint>
#include <string>

#include "data/file_list.h"
#include "fuzz_scratch_file.h"
#include "platform/headless/headless.h"

namespace {

const std::string& scratchPath() {
    static const std::string path = fuzz_scratch::pathFor("list_file_fuzz", ".ra1");
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static platform::headless::Session session;
    if (!fuzz_scratch::write(scratchPath(), data, size)) {
        return 0;
    }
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
    }
    FreeFileList();
    return 0;
}
