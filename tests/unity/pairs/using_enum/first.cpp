// A "using enum" at namespace scope: in one batch before the second
// source, Green names both the enumerator and that source's constant.
#include "colour.h"

using enum Colour;

int FirstColour() {
    return static_cast<int>(Green);
}
