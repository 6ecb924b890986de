// Feeds arbitrary bytes to the reader of a monitored series' file of sets:
// the first byte chooses the kind (odd: "listOfLists.txt", a list file per
// line; even: "toBeProcessed.txt", prefix, extension and scan numbers), the
// rest is the file. Each set of scan numbers is then looked up in a scratch
// folder holding a few numbered scans (spans of more than 2000 numbers are
// left out: a missing number is passed one file test at a time), and the end
// file is formed for all sets.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "fitting/serial_fit_sets.h"
#include "platform/headless/headless.h"
#include "platform/system.h"

namespace {

const std::string& ScratchFolder() {
    static const std::string folder = [] {
        const std::string f =
            platform::tempFolder() + "/serial_sets_fuzz_" + std::to_string(::getpid()) + "/";
        platform::createFolder(f);
        for (const char* name : {"run_00001.RA1", "run_00002.RA1", "run_00006.RA1", "00003.ra1"}) {
            if (std::FILE* file = std::fopen((f + name).c_str(), "wb")) {
                std::fclose(file);
            }
        }
        return f;
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static platform::headless::Session session;
    if (size == 0) {
        return 0;
    }
    const bool listMode = (data[0] & 1) != 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    std::vector<SerialSetLine> lines;
    if (!ParseSerialSets(text, listMode, lines)) {
        return 0;
    }
    std::vector<MonitoredSet> sets;
    for (const SerialSetLine& line : lines) {
        MonitoredSet set;
        set.name = line.prefix + line.extension;
        const long long span = static_cast<long long>(line.last) - line.first;
        if (!listMode && span <= 2000) {
            bool tooMany = false;
            int found = 0;
            set.files = SerialSetFiles(ScratchFolder(), line, 3, &tooMany, &found);
            if (set.files.size() > 3 || found < 0) {
                __builtin_trap();
            }
        }
        sets.push_back(std::move(set));
    }
    const std::string finis = DistFinisText(sets);
    if (finis.size() < sets.size()) {
        __builtin_trap();
    }
    return 0;
}
