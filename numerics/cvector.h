// A float array that either owns its elements or views an array that belongs
// to someone else (typically elements 1..n of a 1-based array), so that scans
// and computed profiles reach plots and curves without copying. It also reads
// and writes the one-value-per-line vector files and smooths its values with
// a moving window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/replace_file.h"

class CVector {
  public:
    // Empty and owning: it owns whatever it allocates later.
    CVector();
    // n uninitialized owned elements; n = 0 gives an empty vector.
    explicit CVector(std::uint32_t n);
    ~CVector();
    CVector(const CVector&) = delete;
    CVector& operator=(const CVector&) = delete;

    float* Data() { return data_; }
    const float* Data() const { return data_; }
    std::uint32_t Count() const { return count_; }
    bool Owns() const { return owns_ != 0; }

    // Views the n floats that begin at array + offset, without copying or
    // owning them (offset 1 views elements 1..n of a 1-based array). Every
    // viewed element of magnitude below 1e-30 is set to 0 in the array
    // itself. An array the vector owned before is freed. Returns the count.
    int Attach(float* array, int n, int offset);

    // Element i, or 0 when i is not an element.
    float At(std::uint32_t i) const;
    // Largest or smallest element; 0 when empty.
    float Max() const;
    float Min() const;
    // Over from..to (inclusive), clipped to the vector; 0 when empty or when
    // the clipped range is empty.
    float MaxInRange(int from, int to) const;
    float MinInRange(int from, int to) const;
    // Smallest or largest positive element of the clipped range. When there
    // is none, sets *none to true and returns 1; otherwise *none is untouched.
    float MinPositiveInRange(int from, int to, bool* none) const;
    float MaxPositiveInRange(int from, int to, bool* none) const;

    // Writes the axis-label text of element i times scale into buffer (at
    // most bufferSize - 1 characters and at most 19, terminated): a whole
    // number as an integer, anything else as "%g". Returns the length, or 0
    // (writing nothing) when i is not an element.
    int FormatValue(std::uint32_t i, char* buffer, int bufferSize, float scale) const;
    // The same for 10 raised to (element i times scale).
    int FormatPow10Value(std::uint32_t i, char* buffer, int bufferSize, float scale) const;

    bool operator==(const CVector& other) const;
    bool operator!=(const CVector& other) const { return !(*this == other); }

    // Grows the vector by one element holding value; the vector then owns a
    // copy of its elements (a viewed array is left to its owner).
    void Append(float value);

    // Writes one "%f" value per line, replacing the file whole or leaving it
    // as it was; a failure is said in a box and gives false.
    bool Write(const char* path) const;
    // As Write, saying nothing: the result tells how the write went.
    platform::WriteResult WriteWhole(const char* path) const;
    // The text Write writes.
    std::string FileText() const;
    // Reads one value per line: into the existing elements when the vector
    // has any (the elements past the last value read keep their values), else
    // appending every value. Reading stops silently at the first line that
    // does not start with a number. A file that cannot be opened, or that
    // holds a value that is not finite (nan, inf, 1e308), is reported in the
    // error box (the line and value named) and leaves the vector unchanged;
    // the result is then false.
    bool Read(const char* path);

    // Moving-window smoothing in place with nl points to the left and nr to
    // the right: the plain mean for order m = 1, Savitzky-Golay weights of
    // polynomial order m otherwise. The window is shortened at both ends.
    // Returns false (changing nothing) for a window of one point; reports a
    // window longer than the vector or arguments the window cannot carry and
    // returns false.
    bool Smooth(int nl, int nr, int m);
    // Smooths this vector as the ordinates over the ascending abscissae x on
    // an even grid of n points between the smallest and largest x, and
    // interpolates the result back onto x. Returns false, changing nothing,
    // when x and this vector differ in count, when either grid has fewer than
    // five points, or when the smoothing itself fails.
    bool SmoothOnEvenGrid(int n, const CVector& x, int nl, int nr, int m);

  private:
    // New uninitialized elements; a failed allocation is a numerical failure
    // (nrerror).
    static float* Allocate(std::uint32_t n);
    // Frees owned elements, then takes the owned array of n > 0 elements.
    void Adopt(float* elements, std::uint32_t n);
    // Clips from..to to the elements; false when nothing is left.
    bool ClipRange(int from, int to, std::uint32_t* first, std::uint32_t* last) const;

    float* data_ = nullptr;
    std::uint32_t count_ = 0;
    int owns_ = 1;
};

// The values of a vector file as CVector::Read takes them (at most limit),
// without a box: false, with why naming the file (and the line and value),
// when it cannot be opened or read or holds a value that is not finite.
bool ReadVectorFileValues(const char* path, std::size_t limit, std::vector<float>& values,
                          std::string& why);
