// Feeds arbitrary bytes to the DLSDAT reader as the content of a file, then
// loads the same file as a light-scattering data set (grid, limits, the mean
// and both conversions), so that nothing a file holds can crash a load.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "data/data_set.h"
#include "data/dls_data_set.h"
#include "data/dls_file.h"
#include "fuzz_scratch_file.h"
#include "numerics/arrays.h"
#include "platform/headless/headless.h"

namespace {

void ReadOnce(const std::string& path, std::uint8_t keepG2) {
    DlsHeader header;
    int n = 0;
    float *lags = nullptr, *values = nullptr;
    if (!ReadDlsFile(path.c_str(), &header, &n, &lags, &values, keepG2)) {
        return;
    }
    for (int k = 1; k <= n; ++k) {
        if (!std::isfinite(lags[k]) || !std::isfinite(values[k])) {
            std::abort();
        }
    }
    free_vector(lags, 1, n);
    free_vector(values, 1, n);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static platform::headless::Session session;
    static const std::string path = fuzz_scratch::pathFor("dlsdat_fuzz", ".dlsdat");
    static const std::string mean = fuzz_scratch::pathFor("dlsdat_fuzz", "_mean.dlsdat");
    if (!fuzz_scratch::write(path, data, size)) {
        return 0;
    }

    ReadOnce(path, 0);
    ReadOnce(path, 1);
    LoadDlsData(nullptr, FileSelection{path, {}, {}});
    if (nScans > 0) {
        SaveMeanDlsData(mean);
        ToggleDlsCorrelationForm();
        ToggleDlsCorrelationForm();
        ReadOnce(mean, 1);
        FreeDataSet();
    }
    session.clearTranscript();
    return 0;
}
