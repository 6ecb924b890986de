// The debug tables of the normal equations and of the solution.
#include "distributions/neq_export.h"

#include <cstdio>
#include <functional>
#include <string>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "distributions/distribution_state.h"
#include "distributions/grid_arrays.h"
#include "distributions/nnls.h"
#include "distributions/work_blocks.h"
#include "numerics/error_box.h"
#include "numerics/write_failure.h"
#include "platform/system.h"
#include "state/model_flags.h"

namespace {

// Writes one file of the temporary folder whole; false (after the box) when
// it cannot be written.
bool writeTable(const char* name, const std::function<void(std::FILE*)>& write) {
    const std::string path = platform::tempFolder() + "/" + name;
    // The callback does the printing while replaceFileWhole has the file open, so the lambdas
    // passed in run before this call returns and may capture the caller's locals by reference.
    const platform::WriteResult result = platform::replaceFileWhole(path, write);
    if (!result) {
        SayWriteFailed("\n\aAttention: could not open " + path, "Error", result);
    }
    return result.ok;
}

}  // namespace

void ExportNormalEquations() {
    const int n = NNLSUnknownCount();
    const bool twoD = ModelIsTwoDimensional();
    // Both ends of the fit range count, hence the + 1: grid points 5 to 104 over 3 scans give 100
    // x 3 = 300, written as "300.000000". The cast comes before the multiplication, so the product
    // is formed in double and cannot overflow an int.
    const double points = double(iGridFitLast - iGridFitFirst + 1) * nScans;
    // The && chain fixes the order of the files and stops at the first one that fails, so one
    // failure shows one error box rather than seven. The chain's own value is dropped.
    writeTable("grid.txt",
               [&](std::FILE* f) {
                   // Without its grid arrays the table is still written, but empty. That counts as
                   // success, so the chain goes on to the next file.
                   const bool present = twoD ? p2DS && p2DFf0 : ContiArrays[0] != nullptr;
                   for (int i = 1; present && i <= n; ++i) {
                       if (twoD) {
                           std::fprintf(f, "%e %e\n", p2DS[i], p2DFf0[i]);
                       } else {
                           std::fprintf(f, "%e\n", ContiArrays[0][i]);
                       }
                   }
               }) &&
        writeTable("dim.txt", [&](std::FILE* f) { std::fprintf(f, "%d \n", twoD ? 2 : 1); }) &&
        writeTable("npoints.txt", [&](std::FILE* f) { std::fprintf(f, "%f \n", points); }) &&
        writeTable("ngrid.txt", [&](std::FILE* f) { std::fprintf(f, "%d \n", n); }) &&
        writeTable("sumsquaredata.txt",
                   [&](std::FILE* f) { std::fprintf(f, "%e \n", dDataSumOfSquares); }) &&
        writeTable("vector.txt",
                   [&](std::FILE* f) {
                       for (int i = 1; i <= n; ++i) {
                           std::fprintf(f, "%e \n", pNormalRhs[i]);
                       }
                   }) &&
        writeTable("matrix.txt", [&](std::FILE* f) {
            // Both halves are printed, which relies on the build having mirrored the lower
            // triangle into the upper one, as NEQProduct::finish does. Rows and columns count from
            // 1.
            for (int i = 1; i <= n; ++i) {
                for (int j = 1; j <= n; ++j) {
                    std::fprintf(f, "%e ", ppNormalMatrix[i][j]);
                }
                std::fprintf(f, "\n");
            }
        });
}

void ExportContiSolution() {
    const int n = NNLSUnknownCount();
    // A null pointer here gives an empty file rather than a skipped one, because the loop below
    // tests it before reading. Elements run from 1 to n, like the unknowns.
    const float* values = ModelIsTwoDimensional() ? p2DValues : ContiArrays[1];
    writeTable("VELMORsolution.txt", [&](std::FILE* f) {
        for (int i = 1; values != nullptr && i <= n; ++i) {
            std::fprintf(f, "%e \n", values[i]);
        }
    });
}
