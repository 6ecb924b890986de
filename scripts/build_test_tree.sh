#!/usr/bin/env bash
# Installs what is missing and builds build/test, the one clang tree of the
# tests, the benchmarks and the fuzz targets: the named targets, or all of
# them. scripts/test.sh and scripts/fuzz.sh both build through it, so that
# the tree is always configured one way and its libraries compiled once.
#
# The libraries are optimized (-O2) with line tables, the test code is not
# optimized, and both run under AddressSanitizer and UBSan. The libraries also
# carry the fuzzers' edge counters, and those above the numerical engines
# their comparison tracing too (CMakeLists.txt says why).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
jobs="${VELMOR_JOBS:-$(nproc)}"
build="$root/build/test"

# A tree configured earlier with another compiler is configured anew: CMake
# keeps the compiler of its cache whatever CXX says.
if [ -f "$build/CMakeCache.txt" ] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++' "$build/CMakeCache.txt"; then
    echo "build/test was configured with another compiler: configuring it anew with clang"
    rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
fi
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVELMOR_SANITIZE=ON -DVELMOR_FUZZ=ON -DVELMOR_BUILD_TESTS=ON -DVELMOR_BUILD_BENCH=ON \
    -DVELMOR_BUILD_QT=ON -DVELMOR_TEST_SHARDS=1 \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -gline-tables-only -DNDEBUG" >/dev/null
if (($#)); then
    cmake --build "$build" -j "$jobs" --target "$@"
else
    cmake --build "$build" -j "$jobs"
fi
