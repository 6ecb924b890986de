// g(s*) tables over 0-10 S by 0.1 S and the scans they describe, for the
// tests of the direct boundary model: every slice of positive g is a
// non-diffusing species of area 0.1 g that forms a sharp boundary at
// meniscus x exp(w2t s) and is diluted by exp(-2 w2t s), summed here in
// double precision. The scans are laid out by boundary_scans::Lay (20
// scans, 50,000 rpm, meniscus 6.0 cm, fit limits 6.05-7.15 cm).
#pragma once

#include <cmath>
#include <fstream>
#include <functional>
#include <string>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "fitting/model_params_transfer.h"
#include "numerics/arrays.h"
#include "tests/support/boundary_scans.h"

namespace gs_boundary {

inline constexpr int kRows = 101;
inline constexpr int kColumns = 6;

// A table as the matrix reader gives it, [column 1..6][row 1..rows]: s*, g
// and four columns of error estimates that the model does not read.
class GsTable {
  public:
    explicit GsTable(const std::function<double(double)>& g, int rows = kRows)
        : rows_(rows), columns_(matrix(1, kColumns, 1, rows)) {
        for (int i = 1; i <= rows; ++i) {
            const float s = static_cast<float>(0.1 * (i - 1));
            columns_[1][i] = s;
            columns_[2][i] = static_cast<float>(g(s));
            for (int c = 3; c <= kColumns; ++c) {
                columns_[c][i] = 0.01f;
            }
        }
    }
    ~GsTable() { free_matrix(columns_, 1, kColumns, 1, rows_); }
    GsTable(const GsTable&) = delete;
    GsTable& operator=(const GsTable&) = delete;

    float** columns() const { return columns_; }
    int rows() const { return rows_; }

    // The six columns as a text file, one row per line.
    void Write(const std::string& path) const {
        std::ofstream file(path);
        for (int i = 1; i <= rows_; ++i) {
            for (int c = 1; c <= kColumns; ++c) {
                file << columns_[c][i] << (c < kColumns ? '\t' : '\n');
            }
        }
    }

    // The sum of the slices' sharp boundaries at radius r for a scan of w2t
    // w (rad^2/s), the meniscus at m (cm).
    double Superposition(double w, double m, double r) const {
        const double ds = double(columns_[1][2]) - columns_[1][1];
        double sum = 0;
        for (int i = 1; i <= rows_; ++i) {
            const double area = ds * columns_[2][i];
            const double travel = w * columns_[1][i] * 1e-13;
            if (area > 0 && r >= m * std::exp(travel)) {
                sum += area * std::exp(-2 * travel);
            }
        }
        return sum;
    }

  private:
    int rows_;
    float** columns_;
};

// g = 10 at 5.0 S, 0 elsewhere: one slice of area 1.
inline double SingleSliceAt5S(double s) {
    return std::fabs(s - 5.0) < 0.01 ? 10.0 : 0.0;
}

// A normal density of area 1 at 5 S with standard deviation 0.5 S.
inline double GaussianAt5S(double s) {
    const double z = (s - 5.0) / 0.5;
    return std::exp(-0.5 * z * z) / (0.5 * std::sqrt(2 * M_PI));
}

// The w2t of scan j as the model takes it: the header's value in single
// precision.
inline double W2t(int j) {
    return static_cast<float>(pScanHeaders[j].dW2t);
}

// A non-diffusing species of loading 1 at s (S): 0 before its boundary, the
// diluted plateau after it.
inline double Step(double s, int j, double r) {
    const double travel = W2t(j) * s * 1e-13;
    return r >= Meniscus.fValue * std::exp(travel) ? std::exp(-2 * travel) : 0.0;
}

// Lays out 20 scans, fills their data with f(scan, point) and takes the
// meniscus and bottom into the parameter vector.
inline void MakeScans(const std::function<double(int, int)>& f) {
    boundary_scans::Shape shape;
    shape.times = boundary_scans::TwentyScans();
    boundary_scans::Lay(shape);
    for (int j = 1; j <= nScans; ++j) {
        for (int p = 1; p <= pnPoints[j]; ++p) {
            ppData[j][p] = static_cast<float>(f(j, p));
        }
    }
    BuildCommonRadialGrid();
    CollectModelParams();
}

}  // namespace gs_boundary
