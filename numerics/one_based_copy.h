// Copies of the program's 1-based arrays into standard vectors.
#pragma once

#include <vector>

// A copy of v[1..n], indexed as v is; element 0, which v does not hold, is 0.
std::vector<float> CopyFromFirst(const float* v, int n);
