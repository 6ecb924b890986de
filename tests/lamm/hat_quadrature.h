// Independent truth for the element integrals of linear hat functions: radial
// grids x[1..n] (uniform, or uneven with a fixed pattern of spacings), the
// hat of a node and its slope evaluated pointwise, and Simpson's rule on each
// element, which is exact for the cubic (or lower) pieces the integrals have
// on one element.
#pragma once

#include <cmath>
#include <functional>
#include <vector>

namespace hatquad {

// x[1..n] from m to b; the uneven grid varies its spacings by up to 70 %.
inline std::vector<double> Grid(int n, double m, double b, bool uneven) {
    std::vector<double> x(n + 1, 0.0);
    std::vector<double> w(n, 1.0);
    double total = 0;
    for (int k = 1; k < n; ++k) {
        w[k] = uneven ? 1.0 + 0.7 * std::sin(1.3 * k) * std::sin(1.3 * k) : 1.0;
        total += w[k];
    }
    x[1] = m;
    for (int k = 1; k < n; ++k) {
        x[k + 1] = x[k] + (b - m) * w[k] / total;
    }
    x[n] = b;
    return x;
}

// The hat of node i at r and its slope (0 at the nodes themselves, where the
// quadrature below never asks).
inline double Hat(const std::vector<double>& x, int n, int i, double r) {
    if (i > 1 && r >= x[i - 1] && r <= x[i]) {
        return (r - x[i - 1]) / (x[i] - x[i - 1]);
    }
    if (i < n && r >= x[i] && r <= x[i + 1]) {
        return (x[i + 1] - r) / (x[i + 1] - x[i]);
    }
    return 0;
}
inline double Slope(const std::vector<double>& x, int n, int i, double r) {
    if (i > 1 && r > x[i - 1] && r < x[i]) {
        return 1 / (x[i] - x[i - 1]);
    }
    if (i < n && r > x[i] && r < x[i + 1]) {
        return -1 / (x[i + 1] - x[i]);
    }
    return 0;
}

// Simpson's rule on every element up to node `last`, evaluated just inside
// the element's ends (the slopes jump at the nodes); an element holding
// `cut` is split there, where the integrand's own formula changes.
inline double Simpson(const std::vector<double>& x, int last,
                      const std::function<double(double)>& f, double cut = 0) {
    const auto rule = [&](double a, double b) {
        const double e = 1e-12 * (b - a);
        return (b - a) / 6 * (f(a + e) + 4 * f((a + b) / 2) + f(b - e));
    };
    double sum = 0;
    for (int k = 1; k < last; ++k) {
        const double a = x[k], b = x[k + 1];
        sum += (cut > a && cut < b) ? rule(a, cut) + rule(cut, b) : rule(a, b);
    }
    return sum;
}

}  // namespace hatquad
