// Feeds arbitrary bytes to the converters of light-scattering exports: the
// first byte picks one of the eleven converters, the rest is the export.
// Every file a conversion writes is read back, and none may hold a number
// that is not finite below its description line.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "data/dls_convert.h"
#include "data/dls_file.h"
#include "numerics/arrays.h"
#include "platform/headless/headless.h"
#include "platform/system.h"

namespace {

// The folder is made on the first call and its path kept for the life of the process; the process
// id in the name keeps fuzzers running side by side out of each other's files. The path ends in a
// slash, so callers append a bare file name.
const std::string& Folder() {
    static const std::string folder = [] {
        const std::string path =
            platform::tempFolder() + "/dls_export_fuzz_" + std::to_string(::getpid()) + "/";
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

// Only the export's bytes vary between runs: the numeric arguments are fixed for each converter.
// Kinds 0 to 9 have their own case and 10 falls to the default.
void Convert(int kind, const char* in, const char* out) {
    switch (kind) {
        case 0:
            ConvertWyattDynamics7(in, out, 1.333f, 0.01002f, 660e-9f, 90, 20);
            break;
        case 1:
            ConvertDynamics6(in, out, 1.333f, 0.01002f, 824.7e-9f, 90, 20);
            break;
        case 2:
            ConvertDynamics4(in, out, 1.333f, 0.01002f, 824.7e-9f, 90, 20, 3);
            break;
        case 3:
            ConvertPS99v52005(in, out, "", 1.333f, 0.01002f, 2, 90, 808.3e-9f);
            break;
        case 4:
            ConvertPS99v52638(in, out, "", 1.333f, 0.01002f, 3, true);
            break;
        case 5:
            ConvertAsciiG2(in, out, 1e-6f, 1000, 20, 1, 1, 1.333f, 0.01002f, 90, 808.3e-9f);
            break;
        case 6:
            ConvertAsciiG2Minus1(in, out, 25, 1, 1, 1.333f, 0.01002f, 173, 632.8e-9f);
            break;
        case 7:
            ConvertPhotoCor(in, out);
            break;
        case 8:
            ConvertALV5000(in, out);
            break;
        case 9:
            ConvertBIC9kdlsw(in, out);
            break;
        default:
            ConvertOldDosBIC(in, out);
            break;
    }
}

// Reads every written file back and removes it.
void CheckWritten() {
    // The whole folder is walked, not just the output name given to the converter, so that further
    // files a conversion writes are checked too.
    for (const auto& entry : std::filesystem::directory_iterator(Folder())) {
        const std::string path = entry.path().string();
        // Skips export.txt, the input, which stays in the folder and is overwritten by the next
        // run.
        if (entry.path().extension() != ".dlsdat") {
            continue;
        }
        std::ifstream file(path, std::ios::binary);
        const std::string text(std::istreambuf_iterator<char>(file), {});
        // The first line is the description, copied from the export's words.
        const std::size_t firstBreak = text.find('\n');
        // A file without a line break is all description, so there are no numbers to search.
        const std::string numbers =
            firstBreak == std::string::npos ? std::string() : text.substr(firstBreak + 1);
        if (numbers.find("nan") != std::string::npos || numbers.find("inf") != std::string::npos) {
            std::abort();
        }
        DlsHeader header;
        int n = 0;
        float *lags = nullptr, *values = nullptr;
        // On success the two arrays belong to the caller and are freed with the same bounds, 1 to
        // n.
        if (ReadDlsFile(path.c_str(), &header, &n, &lags, &values, 1)) {
            free_vector(lags, 1, n);
            free_vector(values, 1, n);
        }
        // Without this the next input would be judged by files left from this one.
        std::filesystem::remove(entry.path());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static platform::headless::Session session;
    // The first byte must exist before it is read, and size - 1 below would wrap around at zero. A
    // single byte is enough and gives an empty export.
    if (size < 1) {
        return 0;
    }
    const std::string input = Folder() + "export.txt";
    std::FILE* file = std::fopen(input.c_str(), "wb");
    if (!file) {
        return 0;
    }
    std::fwrite(data + 1, 1, size - 1, file);
    // Closing flushes the bytes to disk before the converter opens the file by name.
    std::fclose(file);
    // A first byte of 25, for example, gives 25 % 11 = 3 and so runs ConvertPS99v52005.
    Convert(data[0] % 11, input.c_str(), (Folder() + "00001.dlsdat").c_str());
    CheckWritten();
    session.clearTranscript();
    return 0;
}
