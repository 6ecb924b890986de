#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test under
# AddressSanitizer and UBSan; ends with the CTest summary and the count of
# every program's tests. With VELMOR_FUZZ_SECONDS > 0 the fuzz targets also
# run for that many seconds each (scripts/fuzz.sh), before the tests: a
# target that fails is named and counted with them, and fails the run, but
# the tests still run.
#
# Each test program runs whole as one process, its tests in an order shuffled
# by a seed that changes from run to run (VELMOR_TEST_SEED, when set, chooses
# it), so that a test that leaves state for another, or depends on one run
# before it, fails here. The seed is printed first and last: the same order
# comes back with VELMOR_TEST_SEED=<seed> scripts/test.sh.
#
# The tree, build/test, is built by scripts/build_test_tree.sh: with clang,
# the libraries optimized (-O2) with line tables, the test code unoptimized,
# both sanitized. A memory error, a leak or undefined behaviour ends the test
# program that met it, so any finding fails the run. The benchmarks are built
# there too, as one program, so that they keep compiling, but are measured in
# an optimized tree (scripts/bench.sh).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/build_test_tree.sh"
jobs="${VELMOR_JOBS:-$(nproc)}"
build="$root/build/test"

# The tests and the fuzz targets make their folders (each session's program
# folder, the scratch files a fuzz target writes its input into before each
# run) in a folder of their own on the memory file system where the
# machine has one: the program's write routine syncs every file it replaces,
# and on a disk each sync waited for it (3.7 ms a sync, 390 syncs in 21 of
# the window's tests: 1.5 s of their 10 s). The files, renames and
# permissions are those of a disk; the folder goes at the end. A memory file
# system that may not run programs (mounted noexec) is not taken: the install
# check runs the installed program from a temporary prefix.
if [ -d /dev/shm ] && test_tmp="$(mktemp -d /dev/shm/velmor-tests.XXXXXX 2>/dev/null)"; then
    trap 'rm -rf "$test_tmp"' EXIT
    printf '#!/bin/sh\n' > "$test_tmp/runs" && chmod +x "$test_tmp/runs"
    if "$test_tmp/runs" 2>/dev/null; then
        rm -f "$test_tmp/runs"
        export TMPDIR="$test_tmp"
    else
        rm -rf "$test_tmp"
    fi
fi
status=0
reports=("$build/ctest-report.xml")
if [ "${VELMOR_FUZZ_SECONDS:-0}" -gt 0 ]; then
    "$root/scripts/fuzz.sh" "${VELMOR_FUZZ_SECONDS}" || status=1
    reports+=("$root"/build/fuzz/results/*.xml)
fi

# GoogleTest takes seeds from 1 to 99999.
seed="${VELMOR_TEST_SEED:-$(( ($(date +%s%N) / 1000) % 99999 + 1 ))}"
echo "test order: shuffled with seed $seed (VELMOR_TEST_SEED=$seed scripts/test.sh repeats it)"
export GTEST_SHUFFLE=1 GTEST_RANDOM_SEED="$seed"
# A worker that writes into a frame its caller has left is caught as a use
# after return (measured on 29 of the window's Run and Monte Carlo tests:
# 68 s of processor time against 66 s without, 5 % more memory).
# The allocator keeps the pages it has freed instead of giving them back to
# the system every 5 s: given back, they were faulted in again at the next
# allocation, and the window's program spent a quarter of its time in the
# kernel, most of it on such page faults (a thirtieth of its tests: 58 s and
# 53 s of processor time, 396,000 faults, against 51 s and 46 s, 344,000
# faults). Keeping them finds every fault it found before.
export ASAN_OPTIONS="detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1:allocator_release_to_os_interval_ms=-1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd "$build"
rm -rf gtest-results ctest-report.xml
# A test that hangs (waits for an answer no script gives), or a stretch of a
# program outside its tests, is ended by the test watchdog after 10 minutes
# (VELMOR_TEST_TIME_LIMIT) not counting its waits for a processor, which names it; a whole program once it has used
# 40 minutes of processor time (VELMOR_TEST_PROGRAM_TIME_LIMIT; the slowest,
# the window's, ran 499 s on one core of the last measured CI run), which no
# load makes it use. The one limit of the whole run is CI's: a cold .ci/run
# within 25 minutes on two cores (README). CTest stops a program still
# running after 60 minutes of the clock: no part of those 25 minutes, but the
# last stop behind the watchdog, so that a program the watchdog could not end
# still leaves the run with its count. CTest's report lists every entry,
# so that one that crashed or leaked is counted even where it wrote no
# results; its listing of the entries tells which write results, and its
# output which it stopped at their limit. Of a long output the start and the
# end are shown, where a sanitizer's report stands.
ctest --show-only=json-v1 > "$build/ctest-entries.json"
ctest --output-on-failure --test-output-truncation middle --timeout 3600 -j "$jobs" \
    --output-junit "$build/ctest-report.xml" | tee "$build/ctest-output.log" || status=$?
echo "test order: shuffled with seed $seed"
"$root/scripts/gtest_totals.sh" --entries "$build/ctest-entries.json" \
    --ctest-log "$build/ctest-output.log" gtest-results tests "${reports[@]}" || status=1
exit "$status"
