// The element integrals of the global solvers: the sector integrals are sums
// of per-element closed forms over the elements that hold both nodes; the
// end rows of the moving-hat transport elements are the closed forms of the
// weak form with the end nodes moving.
#include "lamm/global_fe_integrals.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The local hat of a node on the element [x_k, x_k+1]: L is 1 at x_k, R at x_k+1.
enum class GlobalElementEnd { L, R };

GlobalElementEnd LocalOf(int node, int k) {
    return node == k ? GlobalElementEnd::L : GlobalElementEnd::R;
}

bool Apart(int i, int j, int last) {
    return i < 1 || j < 1 || i > last || j > last || std::abs(i - j) > 1;
}

// The sum of f(a, b, local i, local j) over the elements [x_k, x_k+1] that
// hold both nodes, on the grid cut at node `last`.
template <typename F>
double GlobalSumOverElements(const double* x, int last, int i, int j, F f) {
    if (Apart(i, j, last)) {
        return 0;
    }
    double sum = 0;
    for (int k = std::max(1, std::max(i, j) - 1); k <= std::min(i, j) && k + 1 <= last; ++k) {
        sum += f(x[k], x[k + 1], LocalOf(i, k), LocalOf(j, k));
    }
    return sum;
}

// ∫ r phi phi on [a, b].
double MassOnElement(double a, double b, GlobalElementEnd p, GlobalElementEnd q) {
    const double h = b - a;
    if (p != q) {
        return h * (a + b) / 12;
    }
    return p == GlobalElementEnd::L ? h * (3 * a + b) / 12 : h * (a + 3 * b) / 12;
}

// ∫ r phi' phi' on [a, b].
double DiffOnElement(double a, double b, GlobalElementEnd p, GlobalElementEnd q) {
    const double v = (a + b) / (2 * (b - a));
    return p == q ? v : -v;
}

// ∫ r^2 phi_p' phi_q on [a, b].
double SedOnElement(double a, double b, GlobalElementEnd p, GlobalElementEnd q) {
    const double toA = (3 * a * a + 2 * a * b + b * b) / 12;
    const double toB = (a * a + 2 * a * b + 3 * b * b) / 12;
    const double v = q == GlobalElementEnd::L ? toA : toB;
    return p == GlobalElementEnd::L ? -v : v;
}

int RangeEnd(int N, int n) {
    return std::min(n, N);
}

}  // namespace

double HatIntegralRange(const double* x, int N, int i, int n) {
    const int last = RangeEnd(N, n);
    if (i < 1 || i > last) {
        return 0;
    }
    double sum = 0;
    if (i > 1) {
        const double a = x[i - 1];
        const double b = x[i];
        sum += (b - a) * (a + 2 * b) / 6;
    }
    if (i < last) {
        const double a = x[i];
        const double b = x[i + 1];
        sum += (b - a) * (2 * a + b) / 6;
    }
    return sum;
}

double HatMassRange(const double* x, int N, int i, int j, int n) {
    return GlobalSumOverElements(x, RangeEnd(N, n), i, j, MassOnElement);
}

double HatDiffRange(const double* x, int N, int i, int j, int n) {
    return GlobalSumOverElements(x, RangeEnd(N, n), i, j, DiffOnElement);
}

double HatSedRange(const double* x, int N, int i, int j, int n) {
    return GlobalSumOverElements(x, RangeEnd(N, n), i, j, SedOnElement);
}

double MovingHatElementC(const double* x, int N, int i, int j) {
    return HatMassRange(x, N, i, j, N);
}

double HatStiffElement(const double* x, int N, int i, int j, bool outflow) {
    double v = HatDiffRange(x, N, i, j, N);
    if (outflow && i == N && N >= 2) {
        const double term = x[N] / (x[N] - x[N - 1]);
        if (j == N - 1) {
            v += term;
        } else if (j == N) {
            v -= term;
        }
    }
    return v;
}

double HatSedElement(const double* x, int N, int i, int j, bool outflow) {
    double v = HatSedRange(x, N, i, j, N);
    if (outflow && i == N && j == N) {
        v -= x[N] * x[N];
    }
    return v;
}

namespace {

// Which of the eight end pairs (i, j) is: 0..3 for (1,1), (1,2), (2,1),
// (2,2); 4..7 for (N-1,N-1), (N-1,N), (N,N-1), (N,N); -1 for any other.
int EndPair(int N, int i, int j) {
    if (i <= 2 && j <= 2) {
        return (i - 1) * 2 + (j - 1);
    }
    if (i >= N - 1 && j >= N - 1) {
        return 4 + (i - (N - 1)) * 2 + (j - (N - 1));
    }
    return -1;
}

}  // namespace

double MovingHatElementA(const double* x, int N, int i, int j) {
    if (Apart(i, j, N)) {
        return 0;
    }
    const double x1 = x[1], x2 = x[2], x3 = N >= 3 ? x[3] : 0;
    const double xN = x[N], xN1 = x[N - 1], xN2 = N >= 3 ? x[N - 2] : 0;
    switch (EndPair(N, i, j)) {
        case 0:
            return (x1 + x2) * x2 / 12;
        case 1:
            return -(x1 + x2) * x2 / 12;
        case 2:
            return (x1 + 3 * x2) * x2 / 12;
        case 3:
            return (x3 * x3 + 2 * x2 * x3 - x1 * x2) / 12;
        case 4:
            return (xN * xN1 - 2 * xN1 * xN2 - xN2 * xN2) / 12;
        case 5:
            return -(3 * xN1 + xN) * xN1 / 12;
        case 6:
            return (xN + xN1) * xN1 / 12;
        case 7:
            return -(xN + xN1) * xN1 / 12;
        default:
            return -HatSedRange(x, N, j, i, N);
    }
}

double MovingHatElementB(const double* x, int N, int i, int j, bool outflow) {
    if (Apart(i, j, N)) {
        return 0;
    }
    const double x1 = x[1], x2 = x[2], x3 = N >= 3 ? x[3] : 0;
    const double xN = x[N], xN1 = x[N - 1], xN2 = N >= 3 ? x[N - 2] : 0;
    double v = 0;
    switch (EndPair(N, i, j)) {
        case 0:
            v = x2 * x2 / 6 + x1 * x2 / 4 + x1 * x1 / 4;
            break;
        case 1:
            v = (2 * x2 * x2 + x1 * x2 + x1 * x1) / 12;
            break;
        case 2:
            v = x2 * x2 / 6 - x1 * x1 / 4 - x1 * x2 / 12;
            break;
        case 3:
            v = x3 * x3 / 6 + x2 * x3 / 3 - x1 * x1 / 12 - x1 * x2 / 4;
            break;
        case 4:
            v = xN * xN1 / 4 + xN * xN / 12 - xN1 * xN2 / 3 - xN2 * xN2 / 6;
            break;
        case 5:
            v = xN * xN1 / 12 + xN * xN / 4 - xN1 * xN1 / 6;
            break;
        case 6:
            v = -(xN * xN + xN * xN1 + 2 * xN1 * xN1) / 12;
            break;
        case 7:
            v = -xN * xN / 4 - xN * xN1 / 4 - xN1 * xN1 / 6;
            break;
        default:
            v = 2 * HatMassRange(x, N, i, j, N);
            break;
    }
    if (outflow && i == N && j == N) {
        v += xN * xN;
    }
    return v;
}

double MovingHatElementVec(const double* x, int N, int i) {
    return HatIntegralRange(x, N, i, N);
}

namespace {

// The value and slope of the local hat p of [a, b] at r.
double HatValue(GlobalElementEnd p, double a, double b, double r) {
    return p == GlobalElementEnd::L ? (b - r) / (b - a) : (r - a) / (b - a);
}
double HatSlope(GlobalElementEnd p, double a, double b) {
    return p == GlobalElementEnd::L ? -1 / (b - a) : 1 / (b - a);
}

// Three-point Gauss-Legendre on [a, b]: exact for the polynomials of degree
// up to five that the triple integrals are on one element.
template <typename F>
double Gauss3(double a, double b, F f) {
    const double mid = (a + b) / 2, half = (b - a) / 2;
    const double u = half * std::sqrt(0.6);
    return half * (5 * f(mid - u) + 8 * f(mid) + 5 * f(mid + u)) / 9;
}

// The sum over the elements [x_e, x_e+1] that hold i, j and k of f on them.
template <typename F>
double SumOverTriple(const double* x, int N, int i, int j, int k, F f) {
    const int lo = std::min(i, std::min(j, k));
    const int hi = std::max(i, std::max(j, k));
    if (lo < 1 || hi > N || hi - lo > 1) {
        return 0;
    }
    double sum = 0;
    for (int e = std::max(1, hi - 1); e <= lo && e + 1 <= N; ++e) {
        sum += f(x[e], x[e + 1], LocalOf(i, e), LocalOf(j, e), LocalOf(k, e));
    }
    return sum;
}

}  // namespace

double HatTripleSedR2(const double* x, int N, int i, int j, int k) {
    return SumOverTriple(
        x, N, i, j, k,
        [](double a, double b, GlobalElementEnd pi, GlobalElementEnd pj, GlobalElementEnd pk) {
            const double slope = HatSlope(pi, a, b);
            return Gauss3(a, b, [&](double r) {
                return r * r * HatValue(pk, a, b, r) * slope * HatValue(pj, a, b, r);
            });
        });
}

double HatTripleDiffR(const double* x, int N, int i, int j, int k) {
    return SumOverTriple(
        x, N, i, j, k,
        [](double a, double b, GlobalElementEnd pi, GlobalElementEnd pj, GlobalElementEnd pk) {
            const double slopes = HatSlope(pi, a, b) * HatSlope(pj, a, b);
            return Gauss3(a, b, [&](double r) { return r * HatValue(pk, a, b, r) * slopes; });
        });
}

double HatTripleMassR(const double* x, int N, int i, int j, int k) {
    return SumOverTriple(
        x, N, i, j, k,
        [](double a, double b, GlobalElementEnd pi, GlobalElementEnd pj, GlobalElementEnd pk) {
            return Gauss3(a, b, [&](double r) {
                return r * HatValue(pi, a, b, r) * HatValue(pj, a, b, r) * HatValue(pk, a, b, r);
            });
        });
}
