/*
 * Manages a float array that is either owned or borrowed, scans it for extremes and turns elements
 * into label text. A null data_ is how the methods recognise an empty vector, and owns_ decides
 * whether the old array is freed when Attach, Adopt or the destructor lets go of it. Append moves
 * a vector from viewing to owning by copying through Allocate and Adopt. The range searches all
 * pass through ClipRange, and both label writers end in FormatLabel.
 */
#include "numerics/cvector.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "numerics/arrays.h"

namespace {

// Axis labels never get longer than this.
constexpr int kMaxLabelLength = 19;

// A whole number that fits an int is written as that integer, anything else
// in the %g notation; the text is cut at its first blank, at the label length
// and at the buffer.
int FormatLabel(float v, char* buffer, int bufferSize) {
    if (!buffer || bufferSize < 1) {
        return 0;
    }
    char text[64];
    // The upper bound is strict because 2147483647 has no exact float, and casting 2147483648 to
    // int would be undefined. NaN fails both comparisons and so takes the %g branch.
    const bool fitsInt = v >= -2147483648.0f && v < 2147483648.0f;
    if (fitsInt && std::floor(v) == v) {
        // "%d" keeps large whole numbers readable: 1000000 stays "1000000", where %g would give
        // "1e+06".
        std::snprintf(text, sizeof text, "%d", static_cast<int>(v));
    } else {
        std::snprintf(text, sizeof text, "%g", v);
    }
    int length = static_cast<int>(std::strcspn(text, " "));
    length = std::min({length, kMaxLabelLength, bufferSize - 1});
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
    return length;
}

}  // namespace

CVector::CVector() = default;

CVector::CVector(std::uint32_t n) {
    if (n > 0) {
        data_ = Allocate(n);
        count_ = n;
    }
}

CVector::~CVector() {
    if (owns_) {
        delete[] data_;
    }
}

float* CVector::Allocate(std::uint32_t n) {
    float* elements = new (std::nothrow) float[n];
    if (!elements) {
        nrerror("Could not allocate Vector");
    }
    return elements;
}

void CVector::Adopt(float* elements, std::uint32_t n) {
    if (owns_) {
        delete[] data_;
    }
    data_ = elements;
    count_ = n;
    owns_ = 1;
}

int CVector::Attach(float* array, int n, int offset) {
    if (owns_) {
        delete[] data_;
    }
    // Cleared before the early return, so even a vector left empty here owns nothing until Adopt
    // runs.
    owns_ = 0;
    if (!array || n <= 0) {
        data_ = nullptr;
        count_ = 0;
        return 0;
    }
    data_ = array + offset;
    count_ = static_cast<std::uint32_t>(n);
    for (std::uint32_t i = 0; i < count_; ++i) {
        if (std::fabs(data_[i]) < 1e-30f) {
            data_[i] = 0.0f;
        }
    }
    return n;
}

float CVector::At(std::uint32_t i) const {
    return data_ && i < count_ ? data_[i] : 0.0f;
}

float CVector::Max() const {
    return data_ ? *std::max_element(data_, data_ + count_) : 0.0f;
}

float CVector::Min() const {
    return data_ ? *std::min_element(data_, data_ + count_) : 0.0f;
}

bool CVector::ClipRange(int from, int to, std::uint32_t* first, std::uint32_t* last) const {
    // A negative end must be refused before the cast below, which would turn it into a huge index.
    // The null test also protects count_ - 1 from wrapping at zero.
    if (!data_ || to < 0 || to < from) {
        return false;
    }
    *first = static_cast<std::uint32_t>(std::max(from, 0));
    *last = std::min(static_cast<std::uint32_t>(to), count_ - 1);
    // With 5 elements, -3..9 becomes 0..4, while 7..9 becomes 7..4 and is refused.
    return *first <= *last;
}

float CVector::MaxInRange(int from, int to) const {
    std::uint32_t first, last;
    if (!ClipRange(from, to, &first, &last)) {
        return 0.0f;
    }
    return *std::max_element(data_ + first, data_ + last + 1);
}

float CVector::MinInRange(int from, int to) const {
    std::uint32_t first, last;
    if (!ClipRange(from, to, &first, &last)) {
        return 0.0f;
    }
    return *std::min_element(data_ + first, data_ + last + 1);
}

float CVector::MinPositiveInRange(int from, int to, bool* none) const {
    std::uint32_t first, last;
    bool found = false;
    float best = 0.0f;
    if (ClipRange(from, to, &first, &last)) {
        for (std::uint32_t i = first; i <= last; ++i) {
            // The found flag lets the first positive element in whatever its size, so best needs
            // no sentinel: -1, 0, 3, 2 gives 3, then 2.
            if (data_[i] > 0.0f && (!found || data_[i] < best)) {
                best = data_[i];
                found = true;
            }
        }
    }
    if (!found) {
        if (none) {
            *none = true;
        }
        return 1.0f;
    }
    return best;
}

float CVector::MaxPositiveInRange(int from, int to, bool* none) const {
    std::uint32_t first, last;
    bool found = false;
    float best = 0.0f;
    if (ClipRange(from, to, &first, &last)) {
        for (std::uint32_t i = first; i <= last; ++i) {
            if (data_[i] > 0.0f && (!found || data_[i] > best)) {
                best = data_[i];
                found = true;
            }
        }
    }
    if (!found) {
        if (none) {
            *none = true;
        }
        return 1.0f;
    }
    return best;
}

int CVector::FormatValue(std::uint32_t i, char* buffer, int bufferSize, float scale) const {
    if (!data_ || i >= count_) {
        return 0;
    }
    return FormatLabel(data_[i] * scale, buffer, bufferSize);
}

int CVector::FormatPow10Value(std::uint32_t i, char* buffer, int bufferSize, float scale) const {
    if (!data_ || i >= count_) {
        return 0;
    }
    // An element of 3 at scale 1 is labelled "1000"; an element of 10 exceeds the int range and
    // becomes "1e+10".
    return FormatLabel(std::pow(10.0f, data_[i] * scale), buffer, bufferSize);
}

bool CVector::operator==(const CVector& other) const {
    // Counts are compared first, so std::equal cannot run past the shorter array. Ownership plays
    // no part, and a NaN element makes even a vector compared with itself unequal.
    return count_ == other.count_ && std::equal(data_, data_ + count_, other.data_);
}

void CVector::Append(float value) {
    // The copy must be finished before Adopt, which frees the old elements if they were owned.
    // Each call copies the whole vector.
    float* grown = Allocate(count_ + 1);
    std::copy(data_, data_ + count_, grown);
    grown[count_] = value;
    Adopt(grown, count_ + 1);
}
