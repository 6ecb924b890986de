// Allocation and release of the global solvers' work arrays. Every array is
// 1-based, N + 1 doubles with index 0 unused, zeroed when allocated; the
// blocks of the particular models are single allocations carved into
// consecutive arrays.
#include "lamm/global_solver_arrays.h"

#include <new>

#include "lamm/solver_context.h"
#include "numerics/ccurve.h"
#include "numerics/cvector.h"
#include "state/lamm_option_settings.h"
#include "state/lamm_solver_state.h"
#include "state/model_flags.h"

namespace {

double* NewArrays(int count, int n) {
    return new (std::nothrow) double[static_cast<std::size_t>(count) * (n + 1)]();
}

// Carves `count` arrays of n + 1 doubles out of one allocation into
// block[1..count]; block[1] owns the allocation (null when it failed).
void AllocBlock(double** block, int count, int n) {
    double* all = NewArrays(count, n);
    for (int k = 1; k <= count; ++k) {
        block[k] = all ? all + static_cast<std::size_t>(k - 1) * (n + 1) : nullptr;
    }
}

void FreeBlock(double** block, int count) {
    delete[] block[1];
    for (int k = 1; k <= count; ++k) {
        block[k] = nullptr;
    }
}

bool NeedsAssociationBlock() {
    return ModelIsSelfAssociating() || bModelNonidealSingle || bModelContiSDiscreteFromEst;
}

// The base arrays with an allocation of their own, in allocation order.
// Members, not addresses: the records are the calling thread's.
double* LammSolverArraysRecord::*const kOwnArrays[] = {
    &LammSolverArraysRecord::pConcAtScan, &LammSolverArraysRecord::pConc,
    &LammSolverArraysRecord::pRadius,     &LammSolverArraysRecord::pConcOld,
    &LammSolverArraysRecord::pRhs,        &LammSolverArraysRecord::pSpare,
    &LammSolverArraysRecord::pSysDiag,    &LammSolverArraysRecord::pGamma,
    &LammSolverArraysRecord::pRhsSub,     &LammSolverArraysRecord::pRhsDiag,
    &LammSolverArraysRecord::pRhsSup,     &LammSolverArraysRecord::pSysSup,
    &LammSolverArraysRecord::pSysSub,     &LammSolverArraysRecord::pOpSup,
    &LammSolverArraysRecord::pOpDiag,     &LammSolverArraysRecord::pOpSub,
};

void AllocateArrays(int n) {
    LammSolverArraysRecord& a = SolverArrays();
    for (double* LammSolverArraysRecord::*p : kOwnArrays) {
        a.*p = NewArrays(1, n);
    }
    // pMassSup, pMassDiag, pMassSub and pPivot share one allocation.
    double* mass[5] = {};
    AllocBlock(mass, 4, n);
    a.pMassSup = mass[1];
    a.pMassDiag = mass[2];
    a.pMassSub = mass[3];
    a.pPivot = mass[4];
    if (bModelHeteroAB) {
        AllocBlock(a.pReactingBlock, a.kReactingArrays, n);
    }
    if (bMovingHat) {
        AllocBlock(a.pHatBlock, a.kHatArrays, n);
        a.pHatGrid = a.pHatBlock[10];
    } else {
        for (double*& p : a.pHatBlock) {
            p = nullptr;
        }
        a.pHatGrid = nullptr;
    }
    if (NeedsAssociationBlock()) {
        AllocBlock(a.pAssocBlock, a.kAssocArrays, n);
        a.pConc2 = a.pAssocBlock[a.kAssocArrays];
    }
    SolverState().nAllocatedPoints = n;
    a.bArraysAllocated = 1;
}

bool AllRequiredArraysExist() {
    const LammSolverArraysRecord& a = SolverArrays();
    for (double* LammSolverArraysRecord::*p : kOwnArrays) {
        if (a.*p == nullptr) {
            return false;
        }
    }
    if (a.pMassSup == nullptr) {
        return false;
    }
    if (bMovingHat && a.pHatBlock[1] == nullptr) {
        return false;
    }
    if (bModelHeteroAB && a.pReactingBlock[1] == nullptr) {
        return false;
    }
    // The self-associating models' solvers cannot run without the association block.
    return !ModelIsSelfAssociating() || a.pAssocBlock[1] != nullptr;
}

void MakeMassCurve(int n) {
    LammSolverArraysRecord& a = SolverArrays();
    if (a.pMassCurveX == nullptr) {
        a.pMassCurveX = new CVector(static_cast<std::uint32_t>(n));
    }
    if (a.pMassCurveY == nullptr) {
        a.pMassCurveY = new CVector(static_cast<std::uint32_t>(n));
    }
    if (a.pMassCurve == nullptr) {
        a.pMassCurve = new CCurve(a.pMassCurveX, a.pMassCurveY);
    }
}

}  // namespace

bool AllocLammArrays() {
    if (!SolverArrays().bArraysAllocated) {
        // Fewer than two elements would divide by N - 1 = 0 and write past
        // the arrays.
        if (SolverState().nGridPoints < kMinLammGridPoints) {
            return false;
        }
        AllocateArrays(SolverState().nGridPoints);
    }
    if (!AllRequiredArraysExist()) {
        FreeLammArrays();
        return false;
    }
    MakeLammRadialGrid();
    if (bTrackTotalAmount && bMovingHat) {
        MakeMassCurve(SolverState().nAllocatedPoints);
    }
    return true;
}

void FreeLammArrays() {
    LammSolverArraysRecord& a = SolverArrays();
    if (a.bArraysAllocated) {
        for (double* LammSolverArraysRecord::*p : kOwnArrays) {
            delete[](a.*p);
            a.*p = nullptr;
        }
        delete[] a.pMassSup;
        a.pMassSup = a.pMassDiag = a.pMassSub = a.pPivot = nullptr;
        FreeBlock(a.pReactingBlock, a.kReactingArrays);
        FreeBlock(a.pHatBlock, a.kHatArrays);
        a.pHatGrid = nullptr;
        FreeBlock(a.pAssocBlock, a.kAssocArrays);
        a.pConc2 = nullptr;
        a.bArraysAllocated = 0;
    }
    delete a.pMassCurve;
    delete a.pMassCurveX;
    delete a.pMassCurveY;
    a.pMassCurve = nullptr;
    a.pMassCurveX = a.pMassCurveY = nullptr;
}

bool ResizeLammGrid(int n) {
    if (!SolverArrays().bArraysAllocated || n < kMinLammGridPoints) {
        return false;
    }
    FreeLammArrays();
    SolverState().nGridPoints = n;
    return AllocLammArrays();
}
