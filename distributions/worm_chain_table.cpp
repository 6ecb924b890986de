// The worm-like chain's table of s20,w and molar mass of the grid points.
#include "distributions/worm_chain_table.h"

#include "distributions/distribution_state.h"
#include "distributions/grid_arrays.h"
#include "numerics/arrays.h"
#include "numerics/hydrodynamics.h"
#include "numerics/matrix_file.h"
#include "state/scratch_paths.h"
#include "state/solution_params.h"

// Converts s and molar mass of each grid point to water at 20 C and writes them as a two-column
// table. Both are scaled by the ratio of the buoyancy terms in water and in the solution; without
// grid arrays it returns before touching the file.
void WriteWormChainMofSTable() {
    const int n = nKernelComponents;
    if (n < 1 || ContiArrays[0] == nullptr || pContiGridAux == nullptr) {
        return;
    }
    const SolutionParamsRecord& solution = SolutionParams;
    const double buoyancy20w = 1.0 - double(solution.fVbar) * STANDARDDENSITY;
    const double buoyancy = 1.0 - double(solution.fVRho);
    double** table = dmatrix(1, n, 1, 2);
    for (int i = 1; i <= n; ++i) {
        // STANDARDVISCOSITY cancels, leaving fRelViscosity as the viscosity correction: with equal
        // buoyancies and 1.02, an s of 5 becomes 5.1.
        table[i][1] = ContiArrays[0][i] * buoyancy20w * STANDARDVISCOSITY * solution.fRelViscosity /
                      (buoyancy * STANDARDVISCOSITY);
        table[i][2] = pContiGridAux[i] * buoyancy20w / buoyancy * 0.001;
    }
    WriteDMatrixFile(table, 1, n, 1, 2, szWormChainMofsFile.c_str());
    free_dmatrix(table, 1, n, 1, 2);
}
