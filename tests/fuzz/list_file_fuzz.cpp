// Feeds arbitrary bytes to the list-file reader as the content of a list
// file, then applies the file-list edits to what it read.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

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
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ParseListFile(text);
    std::FILE* file = std::fopen(scratchPath().c_str(), "wb");
    if (!file) {
        return 0;
    }
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    session.clearTranscript();
    if (LoadListFile(nullptr, scratchPath().c_str())) {
        SetFileListCell(size % 10);
        SetFileListFolderNumber(static_cast<int>(size));
        SetFileListFolder("/fuzz");
    }
    FreeFileList();
    return 0;
}
