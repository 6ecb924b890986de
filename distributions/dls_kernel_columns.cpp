/*
 * Fills the kernel columns of one grid component, taking the squared scattering vector from each
 * measurement's header and the correlation term over its lag times. The caller has to set
 * iCurrentKernelComponent and allocate the block first. A failed field check ends the work, while
 * a key press only raises the stop flag.
 */
#include "distributions/dls_kernel_columns.h"

#include <algorithm>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "distributions/distribution_state.h"
#include "distributions/kernel_columns.h"
#include "fitting/dls_kernel.h"
#include "numerics/error_box.h"
#include "numerics/key_polling.h"
#include "state/continuous_model_settings.h"
#include "state/run_state.h"

namespace {

// The index test comes first, so a header beyond the list is never read.
bool FieldAcf(int measurement) {
    if (measurement >= static_cast<int>(pDlsHeaders.size()) ||
        !pDlsHeaders[measurement].bFieldAcf) {
        ErrorBox(kNoFieldAcfText, 0);
        return false;
    }
    return true;
}

void NoteKey() {
    if (KeyPressed()) {
        bAbortComputation = 1;
    }
}

}  // namespace

bool DLSKernel(double D, double A) {
    for (int p = 1; p <= nScans; ++p) {
        const int k = piScanOrder[p];
        NoteKey();
        // Columns already written for earlier measurements stay in the block.
        if (!FieldAcf(k)) {
            return false;
        }
        const double q2 = DlsScatteringVectorSquared(pDlsHeaders[k]);
        float* column = ContiKernel[iCurrentKernelComponent][k];
        if (bContiForwardSimulation) {
            // The block holds the first measurement's points; each set keeps
            // its own lag axis.
            DlsTermColumn(A, D, q2, ppRadius[k], column, std::min(pnPoints[k], pnPoints[1]));
        } else {
            DlsTermColumn(A, D, q2, pGridRadius, column, nGridPoints);
        }
    }
    return true;
}

bool DLSKernelColumn(double D, double A, int first, int last) {
    // The range is cut to the loaded measurements; an empty one writes nothing and still returns
    // true.
    for (int k = std::max(first, 1); k <= std::min(last, nScans); ++k) {
        NoteKey();
        if (!FieldAcf(k)) {
            return false;
        }
        const double q2 = DlsScatteringVectorSquared(pDlsHeaders[k]);
        DlsTermColumn(A, D, q2, pGridRadius, ContiKernel[iCurrentKernelComponent][k], nGridPoints);
    }
    return true;
}
