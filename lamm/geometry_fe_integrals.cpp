// The width-weighted element integrals: per element either the closed form
// (g = 1) or the Romberg integral of the element's pieces on either side of
// the taper start (g linear on each piece).
#include "lamm/geometry_fe_integrals.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "numerics/romberg_integration.h"
#include "state/model_flags.h"

float fOilVolume = 0.01f;
double dTaperStart = 0.0373;

namespace {

// The taper: depth (cm), relative narrowing over that depth, and the
// channel's width and height (cm).
constexpr double kTaperDepth = 0.0373;
constexpr double kTaperNarrowing = 0.311;
constexpr double kChannelWidth = 0.32;
constexpr double kChannelHeight = 1.2;

// The taper reaches into the sample: the external loading cell with less oil
// than the taper holds. Chosen with each grid by the thread that solves on
// it.
thread_local bool taperUncovered = false;

// The local hat of a node on the element [x_k, x_k+1]: L is 1 at x_k, R at
// x_k+1.
enum class Local { L, R };

double Value(Local p, double a, double b, double r) {
    return p == Local::L ? (b - r) / (b - a) : (r - a) / (b - a);
}
double Slope(Local p, double a, double b) {
    return p == Local::L ? -1 / (b - a) : 1 / (b - a);
}

// Hat: ∫ g phi_p alone (q unused).
enum class Kind { Mass, Diff, Sed, Drift, Hat };

// The closed form of the element [a, b] with g = 1.
double ClosedForm(Kind kind, double a, double b, Local p, Local q) {
    const double h = b - a;
    switch (kind) {
        case Kind::Mass:
            return p == q ? h / 3 : h / 6;
        case Kind::Diff:
            return p == q ? 1 / h : -1 / h;
        case Kind::Sed: {
            // ∫ r phi_p over the element, times the constant slope of q.
            const double moment = p == Local::L ? h * (2 * a + b) / 6 : h * (a + 2 * b) / 6;
            return moment * Slope(q, a, b);
        }
        case Kind::Drift:
            return h / 2 * Slope(q, a, b);
        case Kind::Hat:
            return h / 2;
    }
    return 0;
}

double Integrand(Kind kind, double a, double b, Local p, Local q, double r) {
    const double g = GeometryWidthFactor(r);
    switch (kind) {
        case Kind::Mass:
            return g * Value(p, a, b, r) * Value(q, a, b, r);
        case Kind::Diff:
            return g * Slope(p, a, b) * Slope(q, a, b);
        case Kind::Sed:
            return g * r * Value(p, a, b, r) * Slope(q, a, b);
        case Kind::Drift:
            return g * Value(p, a, b, r) * Slope(q, a, b);
        case Kind::Hat:
            return g * Value(p, a, b, r);
    }
    return 0;
}

// An element integral as the integrand sees it.
struct Element {
    Kind kind;
    double a, b;
    Local p, q;
};

// The element integral over [a, b] with the width factor, in pieces split at
// the taper start; the closed form where the element lies before the taper.
double OnElement(Kind kind, double a, double b, Local p, Local q) {
    if (!taperUncovered || b <= dTaperStart) {
        return ClosedForm(kind, a, b, p, q);
    }
    // The integrand holds the element by reference: small enough for the
    // function wrapper to keep it without a heap allocation per integral.
    const Element e{kind, a, b, p, q};
    const auto f = [&e](double r) { return Integrand(e.kind, e.a, e.b, e.p, e.q, r); };
    if (a >= dTaperStart) {
        return qromb(f, a, b);
    }
    return qromb(f, a, dTaperStart) + qromb(f, dTaperStart, b);
}

double SumOverElements(Kind kind, const double* x, int N, int i, int j) {
    if (i < 1 || j < 1 || i > N || j > N || std::abs(i - j) > 1) {
        return 0;
    }
    double sum = 0;
    for (int k = std::max(1, std::max(i, j) - 1); k <= std::min(i, j) && k + 1 <= N; ++k) {
        const Local p = i == k ? Local::L : Local::R;
        const Local q = j == k ? Local::L : Local::R;
        sum += OnElement(kind, x[k], x[k + 1], p, q);
    }
    return sum;
}

}  // namespace

bool CellGeometrySelected() {
    return bModelLinearGeometry || bModelExternalLoading || bModelGeometry282 ||
           bModelElectrophoresis;
}

void SelectGeometryFactor(const double* x, int N) {
    taperUncovered = false;
    if (!bModelExternalLoading || N < 2) {
        return;
    }
    const double v = fOilVolume;
    dTaperStart = x[N];
    // Oil that fills the taper leaves the sample a column of full width (the
    // volume is entered in single precision).
    if (fOilVolume >= static_cast<float>(kTaperVolume)) {
        return;
    }
    const double f = kTaperNarrowing;
    const double d = kTaperDepth;
    double t = 0;
    if (v > 0) {
        // The oil height t from the volume of the taper below it,
        // w h ((1 - f) t + f t^2 / (2d)) = v.
        t = (std::sqrt((1 - f) * (1 - f) + 2 * f * v / (kChannelHeight * kChannelWidth * d)) + f -
             1) *
            d / f;
    }
    dTaperStart = x[N] - (d - t);
    taperUncovered = true;
}

double GeometryWidthFactor(double r) {
    if (!taperUncovered || r <= dTaperStart) {
        return 1;
    }
    return 1 - kTaperNarrowing / kTaperDepth * (r - dTaperStart);
}

double HatMassGeom(const double* x, int N, int i, int j) {
    return SumOverElements(Kind::Mass, x, N, i, j);
}

double HatDiffGeom(const double* x, int N, int i, int j) {
    return SumOverElements(Kind::Diff, x, N, i, j);
}

double HatSedGeom(const double* x, int N, int i, int j) {
    return SumOverElements(bModelElectrophoresis ? Kind::Drift : Kind::Sed, x, N, i, j);
}

double HatIntegralGeom(const double* x, int N, int i) {
    if (i < 1 || i > N) {
        return 0;
    }
    // ∫ g phi_i over each element of the hat's support, one integral each.
    double sum = 0;
    if (i > 1) {
        sum += OnElement(Kind::Hat, x[i - 1], x[i], Local::R, Local::R);
    }
    if (i < N) {
        sum += OnElement(Kind::Hat, x[i], x[i + 1], Local::L, Local::L);
    }
    return sum;
}
