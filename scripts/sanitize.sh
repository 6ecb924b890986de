#!/usr/bin/env bash
# Builds every test suite, the Qt window's included, with AddressSanitizer and UBSan
# (scripts/sanitizer_tree.sh) and runs them: a memory error, a leak or
# undefined behaviour ends the test that met it, so any finding fails the run.
# The test programs run in shards (several tests per process); the failed tests
# are named and the last line adds up the tests of every shard.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
build="$("$root/scripts/sanitizer_tree.sh")"
jobs="${VELMOR_JOBS:-$(nproc)}"
cmake --build "$build" -j "$jobs"

export ASAN_OPTIONS="detect_leaks=1:check_initialization_order=1:strict_init_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd "$build"
rm -rf gtest-results
status=0
ctest --output-on-failure --timeout 2400 -j "$jobs" || status=$?
"$root/scripts/gtest_totals.sh" gtest-results sharded || status=1
exit "$status"
