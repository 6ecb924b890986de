// Feeds arbitrary bytes to the scan file reader as the content of a file.
// The first byte chooses the reader's options; the whole input is the file.
// A scan read must be whole: as many points as its header says, radii above
// 0 and rising. A refusal for a value names its line; a file in UTF-16 is
// refused whole, in its own words.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "data/scan_file.h"
#include "fuzz_scratch_file.h"
#include "numerics/arrays.h"
#include "numerics/text_file.h"
#include "platform/headless/headless.h"

namespace {

const std::string& scratchPath() {
    static const std::string path = fuzz_scratch::pathFor("scan_file_fuzz", ".ra1");
    return path;
}

void readOnce(bool withThird, bool withChecked, float binWidth) {
    ScanHeader header;
    int n = 0;
    float *radius = nullptr, *signal = nullptr, *third = nullptr;
    std::uint8_t checked = 0;
    if (ReadScanFile(scratchPath().c_str(), &header, &n, &radius, &signal,
                     withThird ? &third : nullptr, withChecked ? &checked : nullptr, binWidth)) {
        if (n < 1 || header.nPoints != n || !(radius[1] > 0)) {
            std::abort();
        }
        for (int k = 2; k <= n; ++k) {
            if (!(radius[k] > radius[k - 1])) {
                std::abort();
            }
        }
        free_vector(radius, 1, n);
        free_vector(signal, 1, n);
        free_vector(third, 1, n);
        return;
    }
    const std::string refusal = ScanFileRefusal();
    if (!refusal.empty() && refusal.rfind("line ", 0) != 0 && refusal != kUtf16Text) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static platform::headless::Session session;
    if (!fuzz_scratch::write(scratchPath(), data, size)) {
        return 0;
    }

    const std::uint8_t options = size > 0 ? data[0] : 0;
    bNColumns = options & 1;
    nDataColumns = 2 + (options >> 1 & 3);
    bExcludeSpikes = (options >> 3 & 1) == 0;
    readOnce(true, true, 0);
    readOnce(false, false, 0);
    readOnce(true, false, 0.01f);
    readOnce(false, true, 0.05f);
    ScanFileColumns(scratchPath().c_str());
    return 0;
}
