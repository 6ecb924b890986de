// Allocation of the Marquardt-Levenberg work arrays, refused with a message
// rather than by ending the program.
#include "fitting/ml_workspace.h"

#include <limits>
#include <new>

#include "numerics/error_box.h"

// The row table points into the block, so it is rebuilt after every assign, and row pointers taken
// earlier are no longer valid. Row and column 0 exist only for 1-based indexing: with n = 2 the
// side is 3 and row 2 starts at element 6.
void MLMatrix::Resize(int n) {
    const std::size_t side = static_cast<std::size_t>(n) + 1;
    block_.assign(side * side, 0.0);
    rows_.assign(side, nullptr);
    for (std::size_t i = 0; i < side; ++i) {
        rows_[i] = block_.data() + i * side;
    }
}

namespace {

constexpr const char* kNoMemory =
    "could not allocate arrays in Marquard Levenberg routine, increase memory";

// Whether n rows of the points fit into one float array at all.
bool Representable(int n, long nPoints) {
    // The int bound matters because the point count is later stored in ws.nPoints as an int.
    if (n < 0 || nPoints < 0 || nPoints > std::numeric_limits<int>::max()) {
        return false;
    }
    const std::size_t limit = std::vector<float>().max_size();
    // Dividing the limit avoids a product n * nPoints that could overflow, and n = 0 is answered
    // before the division.
    return n == 0 || static_cast<std::size_t>(nPoints) <= limit / static_cast<std::size_t>(n);
}

}  // namespace

bool AllocMLArrays(MLWorkspace& ws, int n, long nPoints) {
    FreeMLArrays(ws);
    try {
        if (!Representable(n, nPoints)) {
            // Takes the same cleanup and message path as an allocation that really fails.
            throw std::bad_alloc();
        }
        const std::size_t params = static_cast<std::size_t>(n) + 1;
        const std::size_t points = static_cast<std::size_t>(nPoints);
        // No spare row here: with 1000 points, parameter 2 occupies elements 1000 to 1999.
        ws.pDerivatives.assign(static_cast<std::size_t>(n) * points, 0.0f);
        for (std::vector<float>* v : {&ws.pReferenceFit, &ws.pData, &ws.pFit}) {
            v->assign(points, 0.0f);
        }
        for (MLMatrix* m : {&ws.ppCovariance, &ws.ppCovarianceScaled, &ws.ppCurvature}) {
            m->Resize(n);
        }
        for (std::vector<double>* v : {&ws.pTrial, &ws.pGradient, &ws.pStep, &ws.pDerivParams,
                                       &ws.pSolverWork, &ws.pDerivValue}) {
            v->assign(params, 0.0);
        }
        ws.pFloatParams.assign(params, 0.0f);
        ws.pScale.assign(params, 0.0f);
        ws.pDerivRel.assign(params, ws.dDerivRelSlot);
        ws.pDerivAbs.assign(params, ws.dDerivAbsSlot);
    } catch (const std::bad_alloc&) {
        // Some arrays may already be filled when a later one fails, so all are released before the
        // message.
        FreeMLArrays(ws);
        ErrorBox(kNoMemory, 0);
        return false;
    }
    // Set only after every array exists, so bAllocated never marks a partial workspace.
    ws.nWorkspaceParams = n;
    ws.nPoints = static_cast<int>(nPoints);
    ws.bAllocated = true;
    return true;
}

void FreeMLArrays(MLWorkspace& ws) {
    for (std::vector<float>* v :
         {&ws.pDerivatives, &ws.pReferenceFit, &ws.pData, &ws.pFit, &ws.pFloatParams, &ws.pScale}) {
        // Swapping with an empty temporary gives up the memory, which clear() would keep as
        // capacity.
        std::vector<float>().swap(*v);
    }
    for (std::vector<double>* v :
         {&ws.pTrial, &ws.pGradient, &ws.pStep, &ws.pDerivParams, &ws.pSolverWork, &ws.pDerivValue,
          &ws.pDerivRel, &ws.pDerivAbs}) {
        std::vector<double>().swap(*v);
    }
    for (MLMatrix* m : {&ws.ppCovariance, &ws.ppCovarianceScaled, &ws.ppCurvature}) {
        m->Resize(0);
    }
    ws.nWorkspaceParams = 0;
    ws.nPoints = 0;
    ws.bAllocated = false;
}
