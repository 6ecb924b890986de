// Feeds arbitrary bytes to the reader of integration ranges: the bytes up to
// the first zero byte are appended to the path of the range file in the
// pointer file (so the path may end in a line end, a CR, junk or run past its
// 259 characters, but always starts with the scratch file and cannot name
// another file), the rest is the range file. The ranges read are then
// integrated over a small distribution.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/commands/integration_ranges.h"
#include "app/window/program_paths.h"
#include "distributions/distribution_state.h"
#include "distributions/grid_arrays.h"
#include "fuzz_scratch_file.h"
#include "platform/headless/headless.h"
#include "state/model_flags.h"

namespace {

void LayDistribution() {
    AllocGridArrays(6);
    nKernelComponents = 6;
    for (int i = 1; i <= 6; ++i) {
        ContiArrays[0][i] = pContiGridAux[i] = static_cast<float>(i);
        ContiArrays[1][i] = static_cast<float>(i % 3);
    }
    bModelContinuous = bModelContinuousInS = 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static platform::headless::Session session;
    session.clearTranscript();
    LayDistribution();
    const std::string rangePath = fuzz_scratch::pathFor("integration_ranges_fuzz", ".dat");
    szIntegrRangeFile = fuzz_scratch::pathFor("integration_ranges_fuzz", ".txt");
    std::size_t split = 0;
    while (split < size && data[split] != 0) {
        ++split;
    }
    std::string pointer = rangePath;
    pointer.append(reinterpret_cast<const char*>(data), split);
    fuzz_scratch::write(szIntegrRangeFile, reinterpret_cast<const std::uint8_t*>(pointer.data()),
                        pointer.size());
    const std::size_t rest = split < size ? split + 1 : size;
    fuzz_scratch::write(rangePath, data + rest, size - rest);
    if (LoadIntegrationRanges()) {
        std::string report;
        IntegrateRanges(ppIntegrRanges, szIntegrRangeDataFile, report);
    }
    // The grid's handles point before their blocks, so the leak checker run
    // between inputs cannot see them: nothing may stay allocated across inputs.
    FreeGridArrays();
    return 0;
}
