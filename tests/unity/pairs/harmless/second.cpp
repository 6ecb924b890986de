// The second source of the pair: its own kRate in another namespace, and
// the header's Scaled called by its namespace.
#include "scale.h"

namespace second_rates {

constexpr double kRate = 0.5;

}  // namespace second_rates

int PairResult() {
    return units::Scaled(second_rates::kRate * 4);
}
