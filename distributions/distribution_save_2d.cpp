/*
 * Prints the two-dimensional arrays side by side through a writer that takes the printing as a
 * callback.
 */
#include "distributions/distribution_save_2d.h"

#include <cstdio>

#include "distributions/grid_arrays.h"
#include "numerics/write_failure.h"
#include "state/continuous_model_settings.h"

bool Save2DDistribution(const std::string& path) {
    // The smaller count keeps the loop within both the model's unknowns and the array points.
    const int n = n2DComponents < n2DArrayPoints ? n2DComponents : n2DArrayPoints;
    if (n < 1 || !p2DValues || !p2DS || !p2DMass || !p2DFf0 || !p2DD || !p2DRh) {
        return false;
    }
    return WriteFileWhole(path, [n](std::FILE* file) {
        for (int i = 1; i <= n; ++i) {
            std::fprintf(file, "%e %e %e %e %e %e\n", p2DS[i], p2DMass[i], p2DFf0[i], p2DD[i],
                         p2DRh[i], p2DValues[i]);
        }
    });
}
