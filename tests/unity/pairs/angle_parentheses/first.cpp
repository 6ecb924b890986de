// A file-local function whose return type holds parentheses inside angle
// brackets: in one batch with the second source, Step names both it and a
// class.
#include <functional>

namespace {

std::function<int(int)> Step(int by) {
    return [by](int x) { return x + by; };
}

}  // namespace

int FirstStep() {
    return Step(1)(2);
}
