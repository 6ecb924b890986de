// A constant named after the first declarator of its declaration: in one
// batch with the second source, kRate is defined twice with two types.
constexpr int kCount = 4, kRate = 2;

int FirstRate() {
    return kCount * kRate;
}
