// The text of the numerical failure a call gives up with.
#pragma once

#include <string>

#include "numerics/arrays.h"

// The text of the NumericalFailure the call throws; "(returned)" when it
// returns.
template <class Call>
std::string NumericalFailureText(Call&& call) {
    try {
        call();
    } catch (const NumericalFailure& failure) {
        return failure.what();
    }
    return "(returned)";
}
