/*
 * Integrates sedimentation and diffusion in a sector-shaped column from a uniform start, as a
 * finite-volume scheme with equal radial cells and Crank-Nicolson time steps. Build turns the
 * transport at the cell edges into a tridiagonal operator, and Solve advances the profile by one
 * step with it, so Build has to run first. Without a concentration law one operator serves the
 * whole run; with one, it is rebuilt inside every step until the new profile settles.
 */
#include "tests/support/sector_reference.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace sectorref {

namespace {

// dc_i/dt = lo_i c_(i-1) + di_i c_i + up_i c_(i+1).
struct Operator {
    // lo[0] and up[last] stay 0, as those neighbours do not exist.
    std::vector<double> lo, di, up;
};

class Sector {
  public:
    Sector(const Column& column, const Transport& transport)
        : column_(column),
          transport_(transport),
          h_((column.end - column.top) / column.cells),
          edge_(column.cells + 1),
          volume_(column.cells) {
        const int m = column.cells;
        for (int i = 0; i <= m; ++i) {
            edge_[i] = column.top + i * h_;
        }
        // (e_(i+1)^2 - e_i^2) / 2 per unit angle and height.
        for (int i = 0; i < m; ++i) {
            // Edges at 6.0 and 6.1 give (37.21 - 36) / 2 = 0.605, the mid radius 6.05 times the
            // width 0.1.
            volume_[i] = (edge_[i + 1] * edge_[i + 1] - edge_[i] * edge_[i]) / 2;
        }
        op_.lo.assign(m, 0);
        op_.di.assign(m, 0);
        op_.up.assign(m, 0);
    }

    std::vector<double> Centres() const {
        std::vector<double> mid(column_.cells);
        for (int i = 0; i < column_.cells; ++i) {
            mid[i] = (edge_[i] + edge_[i + 1]) / 2;
        }
        return mid;
    }

    // The operator with the transport at the concentrations `at` (ignored
    // without a law).
    void Build(const std::vector<double>& at) {
        const int m = column_.cells;
        std::fill(op_.lo.begin(), op_.lo.end(), 0);
        std::fill(op_.di.begin(), op_.di.end(), 0);
        std::fill(op_.up.begin(), op_.up.end(), 0);
        // Only inner edges carry flux, so nothing crosses the two ends. What leaves cell e-1
        // enters cell e, which keeps the sum of volume times concentration constant.
        for (int e = 1; e < m; ++e) {
            NodeCoefficients k{transport_.s, transport_.D};
            if (transport_.law != nullptr) {
                k = transport_.law((at[e - 1] + at[e]) / 2);
            }
            if (!transport_.sedFactor.empty()) {
                // Indexed by edge, not by cell, and applied after the law, so it scales the law's
                // s as well.
                k.s *= transport_.sedFactor[e];
            }
            const double re = edge_[e];
            // r J = -r D (c_e - c_(e-1)) / h + r s w^2 r (c_(e-1) + c_e) / 2
            const double diff = re * k.D / h_;
            // The factor 1e-13 takes s from Svedberg units to seconds.
            const double sed = re * re * k.s * 1e-13 * column_.omega2 / 2;
            // The flux out of cell e-1 into cell e: a c_(e-1) + b c_e.
            const double a = diff + sed;
            const double b = -diff + sed;
            op_.di[e - 1] -= a / volume_[e - 1];
            op_.up[e - 1] -= b / volume_[e - 1];
            op_.lo[e] += a / volume_[e];
            op_.di[e] += b / volume_[e];
        }
    }

    double Apply(const std::vector<double>& x, int i) const {
        double v = op_.di[i] * x[i];
        if (i > 0) {
            v += op_.lo[i] * x[i - 1];
        }
        if (i + 1 < column_.cells) {
            v += op_.up[i] * x[i + 1];
        }
        return v;
    }

    // x from (1 - dt/2 A) x = old + dt/2 A old, by the Thomas algorithm.
    void Solve(const std::vector<double>& old, double dt, std::vector<double>& x) {
        const int m = column_.cells;
        g_.resize(m);
        x.resize(m);
        const double k = dt / 2;
        double beta = 1 - k * op_.di[0];
        x[0] = (old[0] + k * Apply(old, 0)) / beta;
        for (int i = 1; i < m; ++i) {
            // g_[i] keeps the eliminated upper coefficient of row i - 1 for the back substitution
            // below.
            g_[i] = -k * op_.up[i - 1] / beta;
            beta = 1 - k * op_.di[i] + k * op_.lo[i] * g_[i];
            x[i] = (old[i] + k * Apply(old, i) + k * op_.lo[i] * x[i - 1]) / beta;
        }
        for (int i = m - 2; i >= 0; --i) {
            x[i] -= g_[i + 1] * x[i + 1];
        }
    }

  private:
    // Held by reference, so the column and transport must outlive the Sector.
    const Column& column_;
    const Transport& transport_;
    double h_;
    std::vector<double> edge_, volume_, g_;
    Operator op_;
};

}  // namespace

Profile CrankNicolsonProfile(const Column& column, const Transport& transport, double c0, double t,
                             int steps) {
    const int m = column.cells;
    Sector sector(column, transport);
    std::vector<double> c(m, c0), next(m), avg(m), x(m);
    const double dt = t / steps;
    if (transport.law == nullptr) {
        sector.Build(c);
    }
    for (int n = 0; n < steps; ++n) {
        if (transport.law == nullptr) {
            sector.Solve(c, dt, x);
            c.swap(x);
            continue;
        }
        // The old profile is the first guess; each pass evaluates the law at the mean of old and
        // new, for at most 100 passes.
        next = c;
        for (int it = 0; it < 100; ++it) {
            for (int i = 0; i < m; ++i) {
                avg[i] = (c[i] + next[i]) / 2;
            }
            sector.Build(avg);
            sector.Solve(c, dt, x);
            double change = 0;
            for (int i = 0; i < m; ++i) {
                change = std::max(change, std::fabs(x[i] - next[i]));
            }
            // next takes the latest iterate before the test, so leaving the loop keeps it.
            next.swap(x);
            if (change < 1e-12 * c0) {
                break;
            }
        }
        c.swap(next);
    }
    return {sector.Centres(), c};
}

}  // namespace sectorref
