// The definition of the header's function, outside the pair's target.
#include "pick.h"

int Pick(double x) {
    return static_cast<int>(6 * x);
}
