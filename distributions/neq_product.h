// The normal equations as one blocked product: B'B for the matrix B = [A y]
// of the centred kernel columns and the centred data over every scan and the
// fit range, lower half only, whose last row holds the right-hand side A'y
// and the data's sum of squares y'y.
//
// The columns of B are cut into blocks and its rows into groups of whole
// scans. A task forms one tile (block I by block J <= I) of one group's
// product: the two blocks' values are copied into double precision a panel of
// rows at a time (each product of two floats is then exact) and multiplied by
// the dense library kernel on the calling thread alone. The cuts depend only
// on the problem's size and the groups are summed in their order, so the
// result is the same to the last bit whichever thread forms which task.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

class CentredProblem;

class NEQProduct {
  public:
    // Unknown c (1..columns) is the problem's component c + shift.
    NEQProduct(const CentredProblem& problem, int columns, int shift);

    int tasks() const { return groups_ * tileCount_; }
    // Forms task t (0..tasks() - 1); may run on any thread, each task on one.
    // stop() is asked before every panel of rows; when it answers true the
    // task ends unfinished and false is returned.
    bool run(int t, const std::function<bool()>& stop);
    // Writes the sum of the groups into ppNormalMatrix (both halves, rows and
    // columns 1..columns), pNormalRhs[1..columns] and the sum of squares.
    void finish(double& sumOfSquares) const;

  private:
    // Value of column c (0-based; `columns_` is the data) in row r of the
    // group's rows, copied for `rows` rows from row r into out.
    void copyColumn(int c, long r, int rows, double* out) const;
    int blockWidth(int b) const;

    const CentredProblem& problem_;
    int columns_;
    int shift_;
    int blocks_ = 0;
    int tileCount_ = 0;
    int groups_ = 1;
    std::vector<long> groupFirstRow_;  // groups_ + 1 entries
    // tiles_[group * tileCount_ + tile], column-major, width of block I rows.
    std::vector<std::unique_ptr<double[]>> tiles_;
};

// Zeroes rows and columns 1..n of ppNormalMatrix, pNormalRhs[1..n] and
// dDataSumOfSquares: what a stopped build leaves, so that no part of it can
// pass for equations.
void ClearNormalEquations(int n);

// The dense library runs on the calling thread only, so that the number of
// threads of a build stays the program's own. Called before the first product.
void UseSingleThreadedDenseKernel();
