// Helpers for the linear-algebra tests: 1-based square matrices and vectors
// built from plain values, products computed independently of the routines
// under test.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <random>
#include <vector>

#include "platform/headless/headless.h"

namespace linear_algebra_test {

// A square matrix addressed as m[1..n][1..n] through get(), as the routines
// expect. Column 0 of each row is unused.
template <class T>
class OneBasedMatrix {
  public:
    explicit OneBasedMatrix(int n) : n_(n), storage_(std::size_t(n) * (n + 1)), rows_(n + 1) {
        for (int i = 1; i <= n; ++i) {
            rows_[i] = storage_.data() + std::size_t(i - 1) * (n + 1);
        }
    }
    explicit OneBasedMatrix(const std::vector<std::vector<T>>& values)
        : OneBasedMatrix(int(values.size())) {
        for (int i = 1; i <= n_; ++i) {
            for (int j = 1; j <= n_; ++j) {
                rows_[i][j] = values[i - 1][j - 1];
            }
        }
    }
    OneBasedMatrix(const OneBasedMatrix& other) : OneBasedMatrix(other.n_) {
        storage_ = other.storage_;
    }

    T** get() { return rows_.data(); }
    T& operator()(int i, int j) { return rows_[i][j]; }
    T operator()(int i, int j) const { return rows_[i][j]; }
    int size() const { return n_; }
    bool operator==(const OneBasedMatrix& other) const { return storage_ == other.storage_; }

    template <class U>
    OneBasedMatrix<U> as() const {
        OneBasedMatrix<U> result(n_);
        for (int i = 1; i <= n_; ++i) {
            for (int j = 1; j <= n_; ++j) {
                result(i, j) = U(rows_[i][j]);
            }
        }
        return result;
    }

  private:
    int n_;
    std::vector<T> storage_;
    std::vector<T*> rows_;
};

// A vector addressed 1..n through data(); element 0 is unused.
template <class T>
std::vector<T> oneBased(const std::vector<T>& values) {
    std::vector<T> result(values.size() + 1);
    for (std::size_t i = 0; i < values.size(); ++i) {
        result[i + 1] = values[i];
    }
    return result;
}

// (A x)_i for 1-based A and x, accumulated in double.
template <class T>
std::vector<double> times(const OneBasedMatrix<T>& a, const std::vector<T>& x) {
    const int n = a.size();
    std::vector<double> result(n + 1);
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            result[i] += double(a(i, j)) * double(x[j]);
        }
    }
    return result;
}

// Largest |(A x - b)_i|.
template <class T>
double residual(const OneBasedMatrix<T>& a, const std::vector<T>& x, const std::vector<T>& b) {
    const std::vector<double> ax = times(a, x);
    double worst = 0;
    for (int i = 1; i <= a.size(); ++i) {
        worst = std::max(worst, std::abs(ax[i] - double(b[i])));
    }
    return worst;
}

// A matrix of standard normal values, rows x cols, 0-based.
inline std::vector<std::vector<double>> gaussianMatrix(std::mt19937& random, int rows, int cols) {
    std::normal_distribution<double> normal;
    std::vector<std::vector<double>> m(rows, std::vector<double>(cols));
    for (auto& row : m) {
        for (double& value : row) {
            value = normal(random);
        }
    }
    return m;
}

// The normal equations B'B x = B'y of the least-squares problem B x ~ y.
struct NormalEquations {
    OneBasedMatrix<double> matrix;
    std::vector<double> rhs;  // 1-based
};

inline NormalEquations normalEquations(const std::vector<std::vector<double>>& design,
                                       const std::vector<double>& data) {
    const int rows = int(design.size());
    const int n = int(design.front().size());
    NormalEquations result{OneBasedMatrix<double>(n), std::vector<double>(n + 1)};
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            double sum = 0;
            for (int r = 0; r < rows; ++r) {
                sum += design[r][i - 1] * design[r][j - 1];
            }
            result.matrix(i, j) = sum;
        }
        double sum = 0;
        for (int r = 0; r < rows; ++r) {
            sum += design[r][i - 1] * data[r];
        }
        result.rhs[i] = sum;
    }
    return result;
}

}  // namespace linear_algebra_test
