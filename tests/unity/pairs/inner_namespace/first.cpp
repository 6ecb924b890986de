// A file-local function of an inner namespace whose name a header declares
// in the enclosing (global) namespace: in one batch before the second
// source, that source's call Value(1) from the inner namespace finds this
// one, which hides the header's, and returns 10 instead of 5.
namespace outer {
namespace {

int Value(int x) {
    return 10 * x;
}

}  // namespace

int FirstValue() {
    return Value(2);
}

}  // namespace outer
