// The second source of the pair: calls the header's Pick.
#include "pick.h"

int PairResult() {
    return Pick(1);
}
