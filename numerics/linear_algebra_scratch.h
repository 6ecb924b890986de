// Work arrays of the linear-algebra routines: 1-based vectors and square
// matrices of the array family that are released when they go out of scope,
// so that every return path frees them.
#pragma once

#include <type_traits>

#include "numerics/arrays.h"

namespace linear_algebra {

// Vector over 1..n, zeroed.
template <class T>
class ScratchVector {
  public:
    explicit ScratchVector(int n) : n_(n) {
        if constexpr (std::is_same_v<T, float>) {
            data_ = vector(1, n);
        } else if constexpr (std::is_same_v<T, double>) {
            data_ = dvector(1, n);
        } else {
            static_assert(std::is_same_v<T, int>);
            data_ = ivector(1, n);
        }
    }
    ~ScratchVector() {
        if constexpr (std::is_same_v<T, float>) {
            free_vector(data_, 1, n_);
        } else if constexpr (std::is_same_v<T, double>) {
            free_dvector(data_, 1, n_);
        } else {
            free_ivector(data_, 1, n_);
        }
    }
    ScratchVector(const ScratchVector&) = delete;
    ScratchVector& operator=(const ScratchVector&) = delete;

    T* get() const { return data_; }
    T& operator[](int i) const { return data_[i]; }

  private:
    int n_;
    T* data_;
};

// Square matrix over 1..n by 1..n, elements not initialized. An empty one
// (n < 1) holds no block.
template <class T>
class ScratchMatrix {
  public:
    explicit ScratchMatrix(int n) : n_(n) {
        if (n < 1) {
            return;
        }
        if constexpr (std::is_same_v<T, float>) {
            rows_ = matrix(1, n, 1, n);
        } else {
            static_assert(std::is_same_v<T, double>);
            rows_ = dmatrix(1, n, 1, n);
        }
    }
    // A copy of the first n rows and columns of a.
    ScratchMatrix(T** a, int n) : ScratchMatrix(n) { copyFrom(a); }
    ~ScratchMatrix() {
        if constexpr (std::is_same_v<T, float>) {
            free_matrix(rows_, 1, n_, 1, n_);
        } else {
            free_dmatrix(rows_, 1, n_, 1, n_);
        }
    }
    ScratchMatrix(const ScratchMatrix&) = delete;
    ScratchMatrix& operator=(const ScratchMatrix&) = delete;

    void copyFrom(T** a) {
        for (int i = 1; i <= n_; ++i) {
            for (int j = 1; j <= n_; ++j) {
                rows_[i][j] = a[i][j];
            }
        }
    }
    T** get() const { return rows_; }

  private:
    int n_;
    T** rows_ = nullptr;
};

}  // namespace linear_algebra
