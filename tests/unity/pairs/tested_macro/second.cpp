// The second source of the pair: counts otherwise where SHORT_COUNT is
// defined.
int PairResult() {
#ifdef SHORT_COUNT
    return 1;
#else
    return 2;
#endif
}
