// The second source of the pair: its own file-local kRate.
constexpr double kRate = 0.5;

int PairResult() {
    return static_cast<int>(10 * kRate);
}
