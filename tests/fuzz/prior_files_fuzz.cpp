// Feeds arbitrary bytes to the readers of the prior files: the first byte
// chooses the file, the rest is its content. First byte mod 3 = 0:
// "mofs.dat", read and looked up at a few s values; 1: a QZ prior file,
// laid over a 100-point grid; 2: a six-column g(s*) file made into the
// direct boundary model of 3 scans, with the noise option (first byte / 3)
// mod 5. A result that is not finite stops the fuzzer.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "data/data_set.h"
#include "distributions/boundary_model.h"
#include "distributions/distribution_state.h"
#include "distributions/grid_arrays.h"
#include "distributions/mofs_table.h"
#include "distributions/prior_settings.h"
#include "distributions/qz_prior.h"
#include "fitting/model_params_transfer.h"
#include "fuzz_scratch_file.h"
#include "numerics/arrays.h"
#include "numerics/matrix_file.h"
#include "platform/headless/headless.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/scratch_paths.h"
#include "tests/support/boundary_scans.h"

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

// Three scans laid out for one input. Their 1-based arrays point before
// their blocks, so the leak checker run between inputs would count them:
// ModelFromGs frees them again.
void LayThreeScans() {
    boundary_scans::Shape shape;
    shape.times = {1000, 2000, 3000};
    shape.spacing = 0.01;
    boundary_scans::Lay(shape);
    for (int j = 1; j <= nScans; ++j) {
        for (int p = 1; p <= pnPoints[j]; ++p) {
            ppData[j][p] = ppRadius[j][p] > 6.5f ? 1.0f : 0.0f;
        }
    }
    CollectModelParams();
}

void ModelFromGs(const std::string& path, int noise) {
    LayThreeScans();
    FitControl.bFitTINoise = noise == 2 || noise == 4;
    bFitRINoise = noise == 3 || noise == 4;
    bLinearBaseline = noise != 0;
    int rows = 0;
    float** columns = ReadMatrixFileColumns(path.c_str(), 6, &rows);
    if (columns != nullptr) {
        if (MakeBoundaryModelFromGs(columns, 6, rows, path)) {
            for (int j = 1; j <= nScans; ++j) {
                for (int p = 1; p <= pnPoints[j]; ++p) {
                    Require(std::isfinite(ppFit[j][p]));
                }
            }
            Require(std::isfinite(FitControl.fRmsd));
        }
        free_matrix(columns, 1, 6, 1, rows);
    }
    FreeDataSet();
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
    switch (data[0] % 3) {
        case 0:
            LookUpMasses(path);
            break;
        case 1:
            LayQzPrior(path);
            break;
        default:
            ModelFromGs(path, (data[0] / 3) % 5);
            break;
    }
    return 0;
}
