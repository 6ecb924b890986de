// The definition of the header's function, outside the pair's target.
#include "value.h"

int Value(double x) {
    return static_cast<int>(5 * x);
}
