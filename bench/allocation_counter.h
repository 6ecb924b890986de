// The count of heap allocations through operator new, for the benchmarks
// that report how many allocations a solve makes. A benchmark that includes
// this header links allocation_counter.cpp, which replaces the global
// operator new and delete.
#pragma once

// Allocations through operator new since the program started, from every
// thread.
long AllocationCount();
