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

// Row i of the implicit matrix M - h/2 K and the entry of (M + h/2 K) c.
struct ImplicitRow {
    double sub, diag, sup, rhs;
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

// One direction of the elimination: the pivot of the last row it eliminated,
// that row's entry toward the next row of the direction, and its eliminated
// value. Before the first row the pivot is 1 and the rest 0, so that the
// first row needs no case of its own.
struct EliminationChain {
    double pivot = 1;
    double coupling = 0;
    double value = 0;
};

// Eliminates a row whose entry toward the chain's last row is `toward` and
// toward the next row `away`; returns the factor that ties the two rows in
// the substitution.
inline double Eliminate(EliminationChain& chain, double toward, double diag, double away,
                        double rhs) {
    const double factor = chain.coupling / chain.pivot;
    chain.pivot = diag - toward * factor;
    chain.value = (rhs - toward * chain.value) / chain.pivot;
    chain.coupling = away;
    return factor;
}

// The rows of the system, each assembled when the elimination reaches it
// from M, the node s and D and the triples. The inner rows are forced
// inline: the elimination takes two of them per pass, and as a call each
// would go through memory and cost more than the elimination saves.
class RowAssembly {
  public:
    RowAssembly(double h, double w2, const double* c)
        : N_(LammSolverState.nAllocatedPoints),
          halfStep_(h / 2),
          w2_(w2),
          c_(c),
          s_(SedNode()),
          D_(DiffNode()),
          mass_(LammSolverArrays) {
        for (int m = 0; m < kTriples; ++m) {
            ts_[m] = TripleSed(m);
            td_[m] = TripleDiff(m);
        }
    }

    // Row i of an inner node, 1 < i < N.
    [[gnu::always_inline]] ImplicitRow Inner(int i) const { return Combine(i, InnerTransport(i)); }
    ImplicitRow Any(int i) const {
        return Combine(i,
                       i == 1 || i == N_ ? EndTransportRow(i, N_, s_, D_, w2_) : InnerTransport(i));
    }

  private:
    // An inner row has all seven triples (j, k) in the order (i-1, i-1),
    // (i-1, i), (i, i-1), (i, i), (i, i+1), (i+1, i), (i+1, i+1).
    [[gnu::always_inline]] TransportRow InnerTransport(int i) const {
        const double* s = s_;
        const double* D = D_;
        const double w2 = w2_;
        const double t0 = s[i - 1] * w2 * ts_[0][i] - D[i - 1] * td_[0][i];
        const double t1 = s[i] * w2 * ts_[1][i] - D[i] * td_[1][i];
        const double t2 = s[i - 1] * w2 * ts_[2][i] - D[i - 1] * td_[2][i];
        const double t3 = s[i] * w2 * ts_[3][i] - D[i] * td_[3][i];
        const double t4 = s[i + 1] * w2 * ts_[4][i] - D[i + 1] * td_[4][i];
        const double t5 = s[i] * w2 * ts_[5][i] - D[i] * td_[5][i];
        const double t6 = s[i + 1] * w2 * ts_[6][i] - D[i + 1] * td_[6][i];
        return {t0 + t1, t2 + t3 + t4, t5 + t6};
    }
    [[gnu::always_inline]] ImplicitRow Combine(int i, const TransportRow& k) const {
        const LammSolverArraysRecord& a = mass_;
        const double* c = c_;
        double rhs = (a.pMassDiag[i] + halfStep_ * k.diag) * c[i];
        if (i > 1) {
            rhs = (a.pMassSub[i] + halfStep_ * k.sub) * c[i - 1] + rhs;
        }
        if (i < N_) {
            rhs += (a.pMassSup[i] + halfStep_ * k.sup) * c[i + 1];
        }
        return {a.pMassSub[i] - halfStep_ * k.sub, a.pMassDiag[i] - halfStep_ * k.diag,
                a.pMassSup[i] - halfStep_ * k.sup, rhs};
    }

    int N_;
    double halfStep_;
    double w2_;
    const double* c_;
    const double* s_;
    const double* D_;
    const LammSolverArraysRecord& mass_;
    const double* ts_[kTriples];
    const double* td_[kTriples];
};

}  // namespace

bool AssociationCrankNicolson(double h, double w2, const double* c, double* x) {
    const int N = LammSolverState.nAllocatedPoints;
    const RowAssembly rows(h, w2, c);
    // Rows 1..mid-1 are eliminated downward and rows N..mid+1 upward, a row
    // of each per pass: the two pivot chains do not wait on each other. They
    // meet in row mid. factor[j] ties x[j] to x[j + 1] below mid and x[j + 1]
    // to x[j] from mid on; x holds the eliminated values until the
    // substitution.
    double* factor = LammSolverArrays.pGamma;
    const int mid = N / 2 + 1;
    EliminationChain down;
    EliminationChain up;
    const auto eliminateDown = [&](int i, const ImplicitRow& r) {
        factor[i - 1] = Eliminate(down, r.sub, r.diag, r.sup, r.rhs);
        x[i] = down.value;
        return down.pivot != 0;
    };
    const auto eliminateUp = [&](int j, const ImplicitRow& r) {
        factor[j] = Eliminate(up, r.sup, r.diag, r.sub, r.rhs);
        x[j] = up.value;
        return up.pivot != 0;
    };
    const auto fail = [&] {
        std::copy(c + 1, c + N + 1, x + 1);
        return false;
    };
    if ((mid > 1 && !eliminateDown(1, rows.Any(1))) || (mid < N && !eliminateUp(N, rows.Any(N)))) {
        return fail();
    }
    int i = 2;
    int j = N - 1;
    for (; j > mid; ++i, --j) {
        const bool lower = eliminateDown(i, rows.Inner(i));
        const bool upper = eliminateUp(j, rows.Inner(j));
        if (!lower || !upper) {
            return fail();
        }
    }
    if (i < mid && !eliminateDown(i, rows.Inner(i))) {
        return fail();
    }
    const ImplicitRow m = rows.Any(mid);
    const double fromAbove = down.coupling / down.pivot;
    const double fromBelow = up.coupling / up.pivot;
    const double pivot = m.diag - m.sub * fromAbove - m.sup * fromBelow;
    if (pivot == 0) {
        return fail();
    }
    factor[mid - 1] = fromAbove;
    factor[mid] = fromBelow;
    // The substitution outward from mid, again two chains per pass, each
    // carrying its last value in a register rather than through x.
    double above = (m.rhs - m.sub * down.value - m.sup * up.value) / pivot;
    double below = above;
    x[mid] = above;
    int k = mid - 1;
    for (int l = mid + 1; l <= N; --k, ++l) {
        above = x[k] - factor[k] * above;
        below = x[l] - factor[l - 1] * below;
        x[k] = above;
        x[l] = below;
    }
    if (k == 1) {
        x[1] -= factor[1] * above;
    }
    return true;
}
