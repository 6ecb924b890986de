#!/usr/bin/env bash
# Configures the sanitizer tree build/sanitize: clang with AddressSanitizer and
# UBSan, the test suites (the Qt window's included), without benchmarks and
# without the fuzzers' coverage instrumentation (the fuzz targets have a tree
# of their own, scripts/fuzz.sh). Its test programs run in four shards each:
# under the sanitizers the start of a process is slow, and one per test would
# make it most of the run.
# scripts/sanitize.sh builds and runs its tests. Line tables are all the debug
# information the sanitizers' stack traces need.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
CC=clang CXX=clang++ cmake -S "$root" -B "$root/build/sanitize" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMOR_SANITIZE=ON -DVELMOR_FUZZ=OFF \
    -DVELMOR_BUILD_TESTS=ON -DVELMOR_BUILD_BENCH=OFF -DVELMOR_BUILD_QT=ON \
    -DVELMOR_TEST_SHARDS=4 "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -gline-tables-only -DNDEBUG" \
    >/dev/null
echo "$root/build/sanitize"
