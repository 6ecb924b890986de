// The second source of the pair: calls the header's Value from code in the
// namespace outer.
#include "value.h"

namespace outer {

int Used() {
    return Value(1);
}

}  // namespace outer

int PairResult() {
    return outer::Used();
}
