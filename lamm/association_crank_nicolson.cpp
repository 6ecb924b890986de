#include "lamm/association_crank_nicolson.h"

#include <algorithm>

#include "lamm/association_block.h"
#include "state/lamm_solver_state.h"

namespace {

using association_block::DiffNode;
using association_block::kTriples;
using association_block::SedNode;
using association_block::TripleDiff;
using association_block::TripleSed;

struct TransportRow {
    double sub, diag, sup;
};

// Row i of K: K(i, j) = sum_k s_k w^2 ∫ r^2 phi_i' phi_j phi_k
// - D_k ∫ r phi_i' phi_j' phi_k over the triples whose nodes lie on the grid.
TransportRow EndTransportRow(int i, int N, const double* s, const double* D, double w2) {
    double entry[3] = {0, 0, 0};
    for (int m = 0; m < kTriples; ++m) {
        const int node = i + association_block::kTripleK[m];
        const int j = i + association_block::kTripleJ[m];
        if (node < 1 || node > N || j < 1 || j > N) {
            continue;
        }
        entry[association_block::kTripleJ[m] + 1] +=
            s[node] * w2 * TripleSed(m)[i] - D[node] * TripleDiff(m)[i];
    }
    return {entry[0], entry[1], entry[2]};
}

}  // namespace

bool AssociationCrankNicolson(double h, double w2, const double* c, double* x) {
    const LammSolverArraysRecord& a = LammSolverArrays;
    const int N = LammSolverState.nAllocatedPoints;
    const double* s = SedNode();
    const double* D = DiffNode();
    const double* ts[kTriples];
    const double* td[kTriples];
    for (int m = 0; m < kTriples; ++m) {
        ts[m] = TripleSed(m);
        td[m] = TripleDiff(m);
    }
    // An inner row has all seven triples (j, k) in the order (i-1, i-1),
    // (i-1, i), (i, i-1), (i, i), (i, i+1), (i+1, i), (i+1, i+1).
    const auto transport = [&](int i) -> TransportRow {
        if (i == 1 || i == N) {
            return EndTransportRow(i, N, s, D, w2);
        }
        const double t0 = s[i - 1] * w2 * ts[0][i] - D[i - 1] * td[0][i];
        const double t1 = s[i] * w2 * ts[1][i] - D[i] * td[1][i];
        const double t2 = s[i - 1] * w2 * ts[2][i] - D[i - 1] * td[2][i];
        const double t3 = s[i] * w2 * ts[3][i] - D[i] * td[3][i];
        const double t4 = s[i + 1] * w2 * ts[4][i] - D[i + 1] * td[4][i];
        const double t5 = s[i] * w2 * ts[5][i] - D[i] * td[5][i];
        const double t6 = s[i + 1] * w2 * ts[6][i] - D[i + 1] * td[6][i];
        return {t0 + t1, t2 + t3 + t4, t5 + t6};
    };
    double* gam = a.pGamma;
    double bet = 0;
    double supAbove = 0;  // the implicit row above: its super-diagonal entry
    for (int i = 1; i <= N; ++i) {
        const TransportRow k = transport(i);
        const double rSub = a.pMassSub[i] + h / 2 * k.sub;
        const double rDiag = a.pMassDiag[i] + h / 2 * k.diag;
        const double rSup = a.pMassSup[i] + h / 2 * k.sup;
        const double lSub = a.pMassSub[i] - h / 2 * k.sub;
        const double lDiag = a.pMassDiag[i] - h / 2 * k.diag;
        const double lSup = a.pMassSup[i] - h / 2 * k.sup;
        double rhs;
        if (i == 1) {
            rhs = rDiag * c[1] + rSup * c[2];
        } else if (i == N) {
            rhs = rSub * c[N - 1] + rDiag * c[N];
        } else {
            rhs = rSub * c[i - 1] + rDiag * c[i] + rSup * c[i + 1];
        }
        if (i == 1) {
            bet = lDiag;
        } else {
            gam[i] = supAbove / bet;
            bet = lDiag - lSub * gam[i];
        }
        if (bet == 0) {
            std::copy(c + 1, c + N + 1, x + 1);
            return false;
        }
        x[i] = i == 1 ? rhs / bet : (rhs - lSub * x[i - 1]) / bet;
        supAbove = lSup;
    }
    for (int i = N - 1; i >= 1; --i) {
        x[i] -= gam[i + 1] * x[i + 1];
    }
    return true;
}
