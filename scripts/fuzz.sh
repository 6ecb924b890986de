#!/usr/bin/env bash
# Builds the libFuzzer targets in the tests' clang tree, build/test (through
# scripts/build_test_tree.sh, which compiles the libraries with the fuzzers'
# coverage instrumentation), and runs each for the given number of seconds
# (default 30) on the seed corpus in tests/fuzz/corpus/<target>, as many at
# once as there are jobs (VELMOR_JOBS, else the number of cores). Each
# fuzzer's last lines are shown; any finding (a crash, a leak, a timeout,
# running out of memory) fails the run, its input kept in
# build/fuzz/crashes/<target>. Each target's result is written as a JUnit
# file, build/fuzz/results/<target>.xml, which names the input that failed
# (scripts/gtest_totals.sh counts them with the tests); targets that do not
# build are written as failed too. build/fuzz holds what the fuzzing makes
# (corpus, findings, logs, results), no build.
# An input that runs longer than its target's timeout is reported as a hang
# (libFuzzer's own default would let it run for 1,200 s, past CI's budget).
# Measured on a machine busy with other builds and tests: in 20 s runs of
# every file reader no unit took a whole second; the workflow explorer's 528
# inputs kept by three 10-minute runs took at most 7.1 s each when replayed.
# A reader's input gets 30 s, an explorer's sequence 120 s.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-30}"
jobs="${VELMOR_JOBS:-$(nproc)}"
tree="$root/build/test"
build="$root/build/fuzz"
# Results of an earlier run must not stand for this one's.
results="$build/results"
rm -rf "$results"
mkdir -p "$results"
targets=()
for src in "$root"/tests/fuzz/*_fuzz.cpp; do targets+=("$(basename "$src" .cpp)"); done

if ! "$root/scripts/build_test_tree.sh" "${targets[@]}"; then
    for name in "${targets[@]}"; do
        "$root/scripts/junit_result.sh" "$results/$name.xml" "fuzz.$name" \
            "the fuzz targets did not build"
    done
    exit 1
fi

run_one() {
    local name="$1" seconds="$2" root="$3" build="$4" tree="$5"
    local timeout=30
    if [ "$name" = workflow_explorer_fuzz ]; then
        timeout=120
    fi
    local work="$build/corpus/$name" crashes="$build/crashes/$name"
    local log="$build/fuzz-$name.log"
    mkdir -p "$work" "$crashes"
    local status=0
    "$tree/tests/fuzz/$name" -max_total_time="$seconds" -timeout="$timeout" -max_len=65536 \
        -print_final_stats=1 \
        -artifact_prefix="$crashes/" "$work" "$root/tests/fuzz/corpus/$name" \
        > "$log" 2>&1 || status=$?
    # libFuzzer names the input it kept for a finding: "Test unit written to <path>".
    local input
    input="$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$log" | tail -n 1)"
    # One write, so that the reports of fuzzers running side by side do not mix.
    printf 'fuzzed %s for %s s: exit %s%s\n%s\n' "$name" "$seconds" "$status" \
        "${input:+, failed on the input $input}" "$(tail -n 12 "$log")"
    if [ "$status" -eq 0 ]; then
        "$root/scripts/junit_result.sh" "$build/results/$name.xml" "fuzz.$name"
    else
        "$root/scripts/junit_result.sh" "$build/results/$name.xml" "fuzz.$name" \
            "exit $status, input ${input:-not kept}; its log $log"
    fi
    return "$status"
}
export -f run_one
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {} "$seconds" "$root" "$build" "$tree"
