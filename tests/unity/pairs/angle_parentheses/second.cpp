// The second source of the pair: a class of the same name.
struct Step {
    int by;
};

int PairResult() {
    return Step{3}.by;
}
