// One x-y data set: a pair of CVector, abscissae and ordinates, that the
// curve either owns (after reading it from a file) or only refers to. Points
// are indexed 0..n-1; the operations that search by abscissa expect x to
// ascend.
#pragma once

#include <cstdint>

#include "numerics/cvector.h"

class CCurve {
  public:
    // A curve without vectors, to be filled by Read.
    CCurve();
    // A curve over existing vectors, which it does not own.
    CCurve(CVector* x, CVector* y);
    ~CCurve();
    CCurve(const CCurve&) = delete;
    CCurve& operator=(const CCurve&) = delete;

    CVector* X() const { return x_; }
    CVector* Y() const { return y_; }
    bool Owns() const { return owns_ != 0; }
    // Number of points: the count of x, limited to the count of y.
    std::uint32_t Count() const;

    // Writes the points as "%e %e" lines, replacing the file whole or
    // leaving it as it was; a failure is said in a box and gives false.
    bool Write(const char* path) const;
    // Replaces the vectors by two owned vectors holding columns xColumn and
    // yColumn (1-based, xColumn < yColumn) of every line of the file. Numbers
    // are separated by white space, or by a ';' or ',' directly after a
    // number; empty lines after the last point are none. A line that does
    // not hold both columns ends the reading with false, said in a box that
    // names the line; the vectors then hold the points read before it. A
    // file that cannot be opened or read, or that holds a number that
    // is not finite (nan, inf, 1e308) in a column read up to the columns
    // wanted, is reported in the error box (the line and value named) and
    // leaves the curve unchanged with false.
    bool Read(const char* path, int xColumn, int yColumn);

    // Index of the point whose x is nearest to value (the first on ties); 0
    // when there is at most one point.
    int NearestIndex(float value) const;
    // Finds the points that are strictly higher than their n neighbours on
    // either side (points nearer the ends never count) and stores up to
    // maxCount of them, highest first (equal heights in the order along x),
    // from index 1 on: x in xs, y in ys and the 1-based point number in
    // indices when given. Returns the number stored.
    int FindPeaks(float* xs, float* ys, int* indices, int maxCount, int n) const;
    // Smallest or largest y of the points i with from <= i < to (clipped to
    // the curve) and xlo <= x_i <= xhi; the scan ends at the first x above
    // xhi. 0 when no point qualifies.
    float MinYInXRange(float xlo, float xhi, int from, int to) const;
    float MaxYInXRange(float xlo, float xhi, int from, int to) const;

  private:
    int owns_ = 0;
    CVector* x_ = nullptr;
    CVector* y_ = nullptr;
};

// Writes points 1..n of the 1-based arrays x and y as "%f %f" lines, the
// table format of the data tools. The file is replaced whole or left as it
// was; a failure is said in a box. Returns whether the file was written.
bool WriteCurveFile(const char* path, int n, const float* x, const float* y);
