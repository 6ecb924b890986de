// Feeds arbitrary bytes to the reader of HydroPro's result file and builds
// the message that shows what it found.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/calculators/hydropro_results.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const HydroProResults results = ParseHydroProResults(text);
    if (HydroProResultMessage(results).size() > 5000) {
        std::abort();
    }
    return 0;
}
