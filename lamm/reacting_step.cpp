// The reacting system's grid, element matrices and time step. Each step is
// Crank-Nicolson on the two constituent equations
//   M (a1 - a0) + C(a1, b1) - C(a0, b0) + h/2 [KA (a1 + a0) + T(a1, b1) + T(a0, b0)] = 0
// and the same for B with KB, where C and T are the complex's storage and
// transport, bilinear in free A and free B. The coupled system is solved by
// Newton's method on the latest profiles; its Jacobian is block tridiagonal
// with 2 x 2 blocks (free A and free B of a node), eliminated row by row as
// each row is assembled. Summed over the rows the transport vanishes, so
// each constituent's amount is kept to the convergence of the step.
#include <algorithm>
#include <cmath>

#include "lamm/global_fe_integrals.h"
#include "lamm/reacting_block.h"
#include "lamm/reacting_step.h"
#include "state/lamm_solver_state.h"
#include "state/model_params.h"
#include "state/reacting_system_params.h"

namespace {

// The Newton passes end at a change below this fraction of the largest
// loading total.
constexpr double kConvergence = 1e-9;
// The 1.2 cm column of a 2 degree sector.
constexpr double kReactingStepSectorFactor = 1.2 * 0.03490658503988659;

const double* Radius() {
    return LammSolverArrays.pRadius;
}

double Mass(int o, int i) {
    const LammSolverArraysRecord& a = LammSolverArrays;
    return o < 0 ? a.pMassSub[i] : (o == 0 ? a.pMassDiag[i] : a.pMassSup[i]);
}

// The offsets of row i's neighbours on the grid.
int FirstOffset(int i) {
    return i > 1 ? -1 : 0;
}
int LastOffset(int i) {
    return i < ReactingGridN() ? 1 : 0;
}

// The largest loading total, the scale of the Newton change.
double LoadingScale() {
    const ReactingSystemParamsRecord& p = ReactingSystemParams;
    const auto total = [](float signal, float e) {
        return e > 0 ? std::max(0.0, double(signal) / e) : 0.0;
    };
    return std::max(total(p.fLoadSignalA, p.fExtinctionA), total(p.fLoadSignalB, p.fExtinctionB));
}

// The old level's part of both constituent equations.
void BuildExplicitParts(double h) {
    const int N = ReactingGridN();
    const double* a0 = reacting_block::FreeAOld();
    const double* b0 = reacting_block::FreeBOld();
    for (int i = 1; i <= N; ++i) {
        double ea = 0, eb = 0;
        for (int o = FirstOffset(i); o <= LastOffset(i); ++o) {
            ea += (Mass(o, i) - h / 2 * reacting_block::StiffA(o + 1)[i]) * a0[i + o];
            eb += (Mass(o, i) - h / 2 * reacting_block::StiffB(o + 1)[i]) * b0[i + o];
        }
        double complex = 0;
        for (int m = 0; m < reacting_block::kTriples; ++m) {
            const int j = i + reacting_block::kTripleJ[m], k = i + reacting_block::kTripleK[m];
            if (j >= 1 && j <= N && k >= 1 && k <= N) {
                complex += (reacting_block::ComplexStorage(m)[i] -
                            h / 2 * reacting_block::ComplexTransport(m)[i]) *
                           a0[j] * b0[k];
            }
        }
        reacting_block::ExplicitA()[i] = ea + complex;
        reacting_block::ExplicitB()[i] = eb + complex;
    }
}

// The start of the Newton passes: the old profiles carried on at the rate of
// the last step.
void StartGuess(double h) {
    const int N = ReactingGridN();
    const double h0 = ReactingSystemParams.dLastStep;
    const double w = h0 > 0 ? h / h0 : 0;
    for (int i = 1; i <= N; ++i) {
        reacting_block::FreeA()[i] =
            reacting_block::FreeAOld()[i] +
            w * (reacting_block::FreeAOld()[i] - reacting_block::FreeAPrev()[i]);
        reacting_block::FreeB()[i] =
            reacting_block::FreeBOld()[i] +
            w * (reacting_block::FreeBOld()[i] - reacting_block::FreeBPrev()[i]);
    }
}

// A 2 x 2 block, row-major.
struct Block2 {
    double m[4] = {0, 0, 0, 0};
};

// Row i of the Jacobian (the blocks of node i - 1, i, i + 1) and the
// negated residual.
void AssembleRow(int i, double h, Block2 blocks[3], double rhs[2]) {
    const int N = ReactingGridN();
    const double* a = reacting_block::FreeA();
    const double* b = reacting_block::FreeB();
    double P[3] = {0, 0, 0}, Q[3] = {0, 0, 0};
    for (int m = 0; m < reacting_block::kTriples; ++m) {
        const int j = i + reacting_block::kTripleJ[m], k = i + reacting_block::kTripleK[m];
        if (j < 1 || j > N || k < 1 || k > N) {
            continue;
        }
        const double w =
            reacting_block::ComplexStorage(m)[i] + h / 2 * reacting_block::ComplexTransport(m)[i];
        P[reacting_block::kTripleJ[m] + 1] += w * b[k];
        Q[reacting_block::kTripleK[m] + 1] += w * a[j];
    }
    double ra = -reacting_block::ExplicitA()[i], rb = -reacting_block::ExplicitB()[i];
    for (int o = -1; o <= 1; ++o) {
        Block2& B = blocks[o + 1];
        if (o < FirstOffset(i) || o > LastOffset(i)) {
            B = Block2{};
            continue;
        }
        const double aa = Mass(o, i) + h / 2 * reacting_block::StiffA(o + 1)[i] + P[o + 1];
        const double bb = Mass(o, i) + h / 2 * reacting_block::StiffB(o + 1)[i] + Q[o + 1];
        B.m[0] = aa;
        B.m[1] = Q[o + 1];
        B.m[2] = P[o + 1];
        B.m[3] = bb;
        ra += aa * a[i + o];
        rb += bb * b[i + o];
    }
    rhs[0] = -ra;
    rhs[1] = -rb;
}

// x = D^-1 y for a 2 x 2 block with the given determinant.
void SolveBlock(const Block2& D, double det, const double y[2], double x[2]) {
    x[0] = (D.m[3] * y[0] - D.m[1] * y[1]) / det;
    x[1] = (D.m[0] * y[1] - D.m[2] * y[0]) / det;
}

// One Newton pass: the block elimination with every pivot block tested and
// the update of both free profiles. Returns the largest change, or -1 on a
// singular pivot block.
double NewtonPass(double h) {
    const int N = ReactingGridN();
    double* G[4] = {reacting_block::Factor(0), reacting_block::Factor(1), reacting_block::Factor(2),
                    reacting_block::Factor(3)};
    double* g[2] = {reacting_block::Update(0), reacting_block::Update(1)};
    Block2 blocks[3];
    double r[2];
    for (int i = 1; i <= N; ++i) {
        AssembleRow(i, h, blocks, r);
        Block2 D = blocks[1];
        if (i > 1) {
            const Block2& L = blocks[0];
            for (int row = 0; row < 2; ++row) {
                const double l0 = L.m[2 * row], l1 = L.m[2 * row + 1];
                for (int col = 0; col < 2; ++col) {
                    D.m[2 * row + col] -= l0 * G[col][i - 1] + l1 * G[2 + col][i - 1];
                }
                r[row] -= l0 * g[0][i - 1] + l1 * g[1][i - 1];
            }
        }
        const double det = D.m[0] * D.m[3] - D.m[1] * D.m[2];
        if (det == 0 || !std::isfinite(det)) {
            return -1;
        }
        double x[2];
        SolveBlock(D, det, r, x);
        g[0][i] = x[0];
        g[1][i] = x[1];
        const Block2& U = blocks[2];
        for (int col = 0; col < 2; ++col) {
            const double y[2] = {U.m[col], U.m[2 + col]};
            SolveBlock(D, det, y, x);
            G[col][i] = x[0];
            G[2 + col][i] = x[1];
        }
    }
    double change = 0;
    double next[2] = {0, 0};
    for (int i = N; i >= 1; --i) {
        const double da = g[0][i] - (G[0][i] * next[0] + G[1][i] * next[1]);
        const double db = g[1][i] - (G[2][i] * next[0] + G[3][i] * next[1]);
        next[0] = da;
        next[1] = db;
        reacting_block::FreeA()[i] += da;
        reacting_block::FreeB()[i] += db;
        change = std::max({change, std::fabs(da), std::fabs(db)});
    }
    // A change that is not a number never counts as converged.
    return std::isnan(change) ? HUGE_VAL : change;
}

}  // namespace

void BuildReactingGrid() {
    const int N = ReactingGridN();
    double* r = LammSolverArrays.pRadius;
    const double m = Meniscus.fValue;
    const double b = Bottom.fValue;
    r[1] = m;
    for (int i = 2; i < N; ++i) {
        r[i] = m * std::pow(b / m, (i - 1.5) / (N - 1));
    }
    r[N] = b;
    const double w = LammSolverState.dRpm * 2 * M_PI / 60;
    ReactingSystemParams.dOmega2 = w * w * 1e-13;
}

void BuildReactingMatrices() {
    const ReactingSystemParamsRecord& p = ReactingSystemParams;
    const LammSolverArraysRecord& arrays = LammSolverArrays;
    const int N = ReactingGridN();
    const double* r = Radius();
    const double w2 = p.dOmega2;
    const double K = p.fEqConstant;
    for (int i = 1; i <= N; ++i) {
        arrays.pMassSub[i] = HatMassRange(r, N, i, i - 1, N);
        arrays.pMassDiag[i] = HatMassRange(r, N, i, i, N);
        arrays.pMassSup[i] = HatMassRange(r, N, i, i + 1, N);
        for (int o = -1; o <= 1; ++o) {
            const double diff = HatDiffRange(r, N, i, i + o, N);
            const double sed = HatSedRange(r, N, i, i + o, N);
            reacting_block::StiffA(o + 1)[i] = p.fMassOrDiffA * diff - w2 * p.fSedA * sed;
            reacting_block::StiffB(o + 1)[i] = p.fMassOrDiffB * diff - w2 * p.fSedB * sed;
        }
        for (int m = 0; m < reacting_block::kTriples; ++m) {
            const int j = i + reacting_block::kTripleJ[m], k = i + reacting_block::kTripleK[m];
            reacting_block::ComplexStorage(m)[i] = K * HatTripleMassR(r, N, i, j, k);
            const double spread = HatTripleDiffR(r, N, i, j, k) + HatTripleDiffR(r, N, i, k, j);
            reacting_block::ComplexTransport(m)[i] =
                K * (p.fMassOrDiffAB * spread - w2 * p.fSedAB * HatTripleSedR2(r, N, i, j, k));
        }
    }
}

bool StepReactingSystem(double h) {
    LammSolverStateRecord& s = LammSolverState;
    ReactingSystemParamsRecord& p = ReactingSystemParams;
    BuildExplicitParts(h);
    StartGuess(h);
    ShowReactingSystemTable(true, h);
    const double tolerance = kConvergence * LoadingScale();
    for (int pass = 1; pass <= kMostReactingPasses; ++pass) {
        const double change = NewtonPass(h);
        p.nLastPasses = pass;
        p.nMostPasses = std::max(p.nMostPasses, pass);
        if (change < 0) {
            s.bSolverFailed = 1;
            return false;
        }
        ShowReactingSystemTable(false, h);
        if (change <= tolerance) {
            return true;
        }
    }
    s.bDiscretizationError = 1;
    return false;
}

double SectorSignalIntegral(const double* p) {
    const int N = ReactingGridN();
    double sum = 0;
    for (int i = 1; i <= N; ++i) {
        sum += HatIntegralRange(Radius(), N, i, N) * p[i];
    }
    return kReactingStepSectorFactor * sum;
}

double ReactionFluxAt(int i, const double* newer, const double* older, double h,
                      double* (*stiff)(int)) {
    if (h == 0) {
        return 0;
    }
    double flux = 0;
    for (int o = FirstOffset(i); o <= LastOffset(i); ++o) {
        flux += Mass(o, i) * (newer[i + o] - older[i + o]) / h +
                stiff(o + 1)[i] * (newer[i + o] + older[i + o]) / 2;
    }
    return flux;
}
