// Feeds arbitrary bytes to the readers of the prior files: the first byte
// chooses the file, the rest is its content. Even: "mofs.dat", read and
// looked up at a few s values. Odd: a QZ prior file, laid over a 100-point
// grid. A result that is not finite stops the fuzzer.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "distributions/distribution_state.h"
#include "distributions/grid_arrays.h"
#include "distributions/mofs_table.h"
#include "distributions/prior_settings.h"
#include "distributions/qz_prior.h"
#include "fuzz_scratch_file.h"
#include "platform/headless/headless.h"
#include "state/model_flags.h"
#include "state/scratch_paths.h"

namespace {

constexpr int kGridPoints = 100;

void Require(bool finite) {
    if (!finite) {
        __builtin_trap();
    }
}

void LookUpMasses(const std::string& path) {
    szMofsFile = path;
    if (LoadMofSTable()) {
        for (double s : {0.0, 0.5, 3.0, 7.5, 40.0}) {
            Require(std::isfinite(MassFromMofSTable(s)));
        }
    }
    FreeMofSTable();
}

void LayQzPrior(const std::string& path) {
    AllocGridArrays(kGridPoints);
    nKernelComponents = kGridPoints;
    for (int i = 1; i <= kGridPoints; ++i) {
        ContiArrays[0][i] = pContiGridAux[i] = 0.15f * static_cast<float>(i);
    }
    bModelContinuous = bModelContinuousInS = 1;
    if (ImportQzPriorFile(path)) {
        for (int i = 1; i <= nImportedPrior; ++i) {
            Require(std::isfinite(pImportedPriorValues[i]));
        }
    }
    // Nothing may stay allocated across inputs: the leak checker runs
    // between them.
    AllocImportedPrior(0);
    FreeGridArrays();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static platform::headless::Session session;
    session.clearTranscript();
    if (size < 1) {
        return 0;
    }
    const std::string path = fuzz_scratch::pathFor("prior_files_fuzz", ".dat");
    fuzz_scratch::write(path, data + 1, size - 1);
    if (data[0] % 2 == 0) {
        LookUpMasses(path);
    } else {
        LayQzPrior(path);
    }
    return 0;
}
