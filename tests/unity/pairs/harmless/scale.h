// A function of a namespace of its own, declared for the pair's second
// source; the first source's Scaled is of the global namespace.
#pragma once

namespace units {

inline int Scaled(double x) {
    return static_cast<int>(3 * x);
}

}  // namespace units
