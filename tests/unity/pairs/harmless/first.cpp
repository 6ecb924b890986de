// Names that stay apart in one batch: constants of a namespace of their
// own, and a file-local function whose name a header declares in another
// namespace.
namespace first_rates {

constexpr int kCount = 4, kRate = 2;

}  // namespace first_rates

namespace {

int Scaled(int x) {
    return first_rates::kCount * x;
}

}  // namespace

int FirstRate() {
    return Scaled(first_rates::kRate);
}
