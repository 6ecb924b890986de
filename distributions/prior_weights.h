// The prior values as the regularizations divide by them. A value that is not
// positive (or not finite) would divide by zero or take the logarithm of 0:
// it is raised to 1e-6 of the largest value; a prior with no positive value
// is not used at all.
#pragma once

#include <cmath>

template <class T>
class PriorWeights {
  public:
    // values[1..n]; null or without a positive value: not usable.
    PriorWeights(const T* values, int n) : values_(values) {
        double largest = 0;
        for (int i = 1; values != nullptr && i <= n; ++i) {
            if (std::isfinite(double(values[i])) && values[i] > largest) {
                largest = values[i];
            }
        }
        floor_ = 1e-6 * largest;
    }

    bool usable() const { return floor_ > 0; }
    // The value at i, at least the floor.
    double operator[](int i) const {
        const double value = values_[i];
        return value > floor_ && std::isfinite(value) ? value : floor_;
    }

  private:
    const T* values_;
    double floor_ = 0;
};
