// The program of a made pair of sources (tests/unity/pairs): prints what the
// pair's second source computes, so that the pair built apart and built as
// one batch can be compared (scripts/compare_made_pairs.py).
#include <cstdio>

int PairResult();

int main() {
    std::printf("%d\n", PairResult());
    return 0;
}
