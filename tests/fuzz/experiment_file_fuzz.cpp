// Feeds arbitrary bytes to the experiment-file reader as the content of an
// experiment file, and checks what it hands the loader: a scan folder and
// names only when it accepted line 3, names without blanks, and no more
// values than lines 4 to 21 hold.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "app/commands/experiment_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    const ExperimentFile file = ReadExperimentFile(in, "/experiments/F/run.xp");
    const bool accepted = file.status == ExperimentFile::Status::Ok;
    if (accepted == (file.folder.empty() || file.names.empty())) {
        std::abort();
    }
    if (file.folder.size() > kMaxExperimentFolder ||
        file.values.size() > static_cast<std::size_t>(kExperimentValueLines)) {
        std::abort();
    }
    for (const std::string& name : file.names) {
        if (name.empty() || name.find(' ') != std::string::npos ||
            name.find('"') != std::string::npos) {
            std::abort();
        }
    }
    for (float value : file.values) {
        if (!std::isfinite(value)) {
            std::abort();
        }
    }
    return 0;
}
