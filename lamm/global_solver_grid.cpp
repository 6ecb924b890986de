// The radial grid of the global solvers between meniscus m and bottom b:
// geometric for the moving hat, cell-centred, uniform for the fixed-grid
// solver, or uniform up to a radius and growing toward the bottom; the
// optimized regrid that chooses that last shape, and the compression of a
// refined grid against the bottom.
#include <algorithm>
#include <cmath>
#include <vector>

#include "data/data_set.h"
#include "lamm/global_solver_arrays.h"
#include "lamm/solver_context.h"
#include "numerics/root_finders.h"
#include "state/lamm_option_settings.h"
#include "state/lamm_solver_state.h"
#include "state/model_params.h"

namespace {

// The regrid keeps at least this many points.
constexpr int kMinRegridPoints = 50;

void GeometricGrid(double* r, int n, double m, double b) {
    const double q = std::pow(b / m, 1.0 / (n - 1));
    r[1] = m;
    // The second point lies half a ratio step beyond the meniscus (one and a
    // half for a negative moving-grid s); the last interval takes the rest.
    const double firstStep = dSGrid >= 0 ? 0.5 : 1.5;
    r[2] = m * std::pow(b / m, firstStep / (n - 1));
    for (int i = 3; i <= n - 1; ++i) {
        r[i] = q * r[i - 1];
    }
    r[n] = b;
}

void CellCentredGrid(double* r, int n, double m, double b) {
    const double h = (b - m) / n;
    for (int i = 1; i <= n; ++i) {
        r[i] = m + (i - 0.5) * h;
    }
}

void UniformGrid(double* r, int n, double m, double b) {
    const double h = (b - m) / (n - 1);
    for (int i = 1; i <= n; ++i) {
        r[i] = m + (i - 1) * h;
    }
    r[n] = b;
}

// Spacing at radius R of the grid that is uniform with step h up to rR.
double GrowingStep(double h, double R, double m, double rR) {
    return h * std::sqrt(((R - m) / (rR - m)) * (rR / R));
}

// Uniform with dRefineStep up to dRefineRadius, growing beyond it. False when
// that walk does not end on the bottom at point n exactly (the regrid sized n
// for it), so that the caller can lay out a uniform grid instead.
bool BottomRefinedGrid(double* r, int n, double m, double b) {
    const double step = LammGridShape.dRefineStep;
    const double rR = LammGridShape.dRefineRadius;
    if (!(step > 0) || !(rR > m)) {
        return false;
    }
    r[1] = m;
    int i = 1;
    while (i < n) {
        ++i;
        r[i] = m + (i - 1) * step;
        if (r[i] > rR) {
            break;
        }
    }
    if (i >= n || r[i] >= b) {
        return false;
    }
    double R = r[i];
    while (true) {
        const double next = GrowingStep(step, R, m, rR);
        if (R + next >= b || i == n - 1) {
            r[i + 1] = b;
            return i + 1 == n;
        }
        R += next;
        r[++i] = R;
    }
}

}  // namespace

void MakeLammRadialGrid() {
    SolverGridShape().bNonUniformGrid = 0;
    if (!SolverArrays().bArraysAllocated || bDlsData) {
        return;
    }
    // The arrays' own length governs, so that a grid never runs past them.
    const int n = SolverState().nAllocatedPoints;
    const double m = Meniscus.fValue;
    const double b = Bottom.fValue;
    double* r = SolverArrays().pRadius;
    if (bMovingHat) {
        GeometricGrid(r, n, m, b);
    } else if (!bClaverie) {
        CellCentredGrid(r, n, m, b);
    } else if (SolverGridShape().bBottomRefined && BottomRefinedGrid(r, n, m, b)) {
        SolverGridShape().bNonUniformGrid = 1;
    } else {
        UniformGrid(r, n, m, b);
    }
}

int RegridLammTowardBottom(float rR) {
    LammSolverStateRecord& state = LammSolverState;
    const double m = Meniscus.fValue;
    const double b = Bottom.fValue;
    const int n = state.nGridPoints;
    if (m == 0 || b == 0 || rR <= m || n < kMinRegridPoints || bMovingHat || !bClaverie) {
        ResizeLammGrid(n);
        return state.nGridPoints;
    }
    const double h = (b - m) / (n - 1);
    int k = 2;
    while (k <= n && m + (k - 1) * h <= rR) {
        ++k;
    }
    int count = n;
    if (k <= n) {
        double R = m + (k - 1) * h;
        while (k <= n) {
            const double next = GrowingStep(h, R, m, rR);
            if (R + next >= b) {
                count = k + 1;
                break;
            }
            R += next;
            ++k;
        }
    }
    if (LammSolverArrays.bArraysAllocated) {
        FreeLammArrays();
    }
    if (count < kMinRegridPoints) {
        state.nGridPoints = kMinRegridPoints;
        LammGridShape.bBottomRefined = 0;
        AllocLammArrays();
    } else {
        state.nGridPoints = count;
        LammGridShape.bBottomRefined = 1;
        LammGridShape.dRefineRadius = rR;
        LammGridShape.dRefineStep = h;
        AllocLammArrays();
        LammGridShape.bBottomRefined = 0;
    }
    return state.nGridPoints;
}

namespace {

// The packing of the points behind ic: h0 q, h0 q^2, ... from r[ic]; the
// root function is the bottom minus the radius reached at point N.
struct Packing {
    double start = 0;
    double h0 = 0;
    int steps = 0;
    double bottom = 0;
};
Packing gPacking;

double PackingMiss(double q) {
    double R = gPacking.start;
    double h = gPacking.h0;
    for (int k = 1; k <= gPacking.steps; ++k) {
        h *= q;
        R += h;
    }
    return gPacking.bottom - R;
}

}  // namespace

bool CompressLammGridNearBottom(double x) {
    if (!LammSolverArrays.bArraysAllocated || bBackDiffusionOff || !LammGridShape.bNonUniformGrid) {
        return false;
    }
    const int n = LammSolverState.nAllocatedPoints;
    const double m = Meniscus.fValue;
    const double b = Bottom.fValue;
    const double least = m + 0.1 * (b - m);
    double rc = least;
    if (x > 10) {
        rc = std::max(least, b * std::sqrt(1 - 10 / (x * b * b)));
    }
    // Built on a copy: the grid changes only when the packing succeeds.
    std::vector<double> r(LammSolverArrays.pRadius, LammSolverArrays.pRadius + n + 1);
    int ic = n;
    for (int i = 2; i <= n; ++i) {
        r[i] = m + 1.1 * (r[i] - m);
        if (r[i] > rc) {
            ic = i;
            break;
        }
    }
    if (ic >= n) {
        return false;
    }
    gPacking = Packing{r[ic], r[ic] - r[ic - 1], n - ic, b};
    // A root outside [0, 10] would pack the points backwards or past the
    // bottom: the grid is kept instead.
    if (PackingMiss(0) * PackingMiss(10) > 0) {
        return false;
    }
    const double q = zbrentDouble(PackingMiss, 0, 10, 1e-6);
    for (int i = ic + 1; i <= n; ++i) {
        r[i] = r[i - 1] + gPacking.h0 * std::pow(q, i - ic);
    }
    r[n] = b;
    for (int i = 2; i <= n; ++i) {
        if (!(r[i] > r[i - 1])) {
            return false;
        }
    }
    std::copy(r.begin(), r.end(), LammSolverArrays.pRadius);
    return true;
}
