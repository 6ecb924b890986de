// The second source of the pair: a file-local constant named Green.
namespace {

constexpr int Green = 7;

}  // namespace

int PairResult() {
    return Green;
}
