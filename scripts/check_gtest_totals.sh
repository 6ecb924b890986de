#!/usr/bin/env bash
# Checks how scripts/gtest_totals.sh counts a run. CTest runs a test program
# (tests/ci/ending_program.cpp) whose tests pass, fail, are skipped, crash,
# leak (under LeakSanitizer), crash in a second round, end the program with
# status 0 before its results are written, and hang until the test watchdog
# ends the program (named by the hung test, by the suite whose set-up hangs,
# by the program's end where its exit hangs, or, where a test works without
# end, as the whole program past its limit of processor time) or CTest stops it (said to have timed out); a test
# starved of a processor passes within a limit shorter than its wall-clock
# time; an entry whose filter
# selects no test runs beside them, with a script that passes and a program
# that is not there; a fuzz target passes, another fails, and the report of a
# third was never written. Every failure is named and counted once, a failed
# run never ends with "0 failed" and exits with failure, and a run without a
# failure ends with "0 failed" and exits with success. An exit called inside
# a test ends the program as any exit does: its leak check runs, and nothing
# terminates on the way.
#
#   check_gtest_totals.sh <ctest> <ending program>
set -euo pipefail
ctest="$1"
program="$2"
root="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
problems=0

# A CTest entry that runs the ending program's tests named, its results
# written where the test programs of the tree write theirs.
entry() {
    local name="$1" tests="$2"
    shift 2
    echo "add_test([=[$name]=] [=[$program]=] --gtest_filter=$tests" \
        "[=[--gtest_output=xml:results/${name//\//_}.xml]=] $*)"
}

# Runs the given CTest entries in a folder of their own, counts the run with
# CTest's report and the fuzz results given, and compares what the count
# printed with the lines expected (the last of them its last line) and its
# exit status with the one expected.
check_run() {
    local run="$work/$1" expected_status="$2"
    local -n run_entries="$3" run_fuzz="$4" run_expected="$5"
    mkdir -p "$run/results"
    printf '%s\n' "${run_entries[@]}" > "$run/CTestTestfile.cmake"
    # CTest's report lies among the results, where it must be read as a report only.
    local report="$run/results/ctest-report.xml"
    (cd "$run" && "$ctest" --show-only=json-v1 > "$run/entries.json")
    (cd "$run" && "$ctest" --output-junit "$report" > "$run/ctest.log" 2>&1) || true
    local status=0 output before="$problems"
    output="$("$root/scripts/gtest_totals.sh" --entries "$run/entries.json" \
        --ctest-log "$run/ctest.log" "$run/results" tests "$report" "${run_fuzz[@]}")" || status=$?
    local line
    for line in "${run_expected[@]}"; do
        if ! grep -qxF -- "$line" <<< "$output"; then
            echo "$1: the count does not say \"$line\""
            problems=$((problems + 1))
        fi
    done
    if [ "$(tail -n 1 <<< "$output")" != "${run_expected[-1]}" ]; then
        echo "$1: the last line is \"$(tail -n 1 <<< "$output")\", not \"${run_expected[-1]}\""
        problems=$((problems + 1))
    fi
    if [ "$status" -ne "$expected_status" ]; then
        echo "$1: the count exits with $status, not $expected_status"
        problems=$((problems + 1))
    fi
    if [ "$problems" -gt "$before" ]; then
        printf '%s: the count printed\n%s\n' "$1" "$output"
    fi
}

mkdir -p "$work/fuzz"
"$root/scripts/junit_result.sh" "$work/fuzz/passes.xml" fuzz.reader_that_passes
"$root/scripts/junit_result.sh" "$work/fuzz/fails.xml" fuzz.reader_that_fails \
    "exit 77, input crashes/crash-1 & <more>; its log fuzz.log"

red_entries=(
    "$(entry passes 'Ends.Passing:Ends.AlsoPassing:Ends.Skipped')"
    "$(entry fails 'Ends.Passing:Ends.Failing')"
    "$(entry crashes 'Ends.Passing:Ends.Crashing')"
    "$(entry leaks Ends.Leaking)"
    "set_tests_properties(leaks PROPERTIES ENVIRONMENT ASAN_OPTIONS=detect_leaks=1)"
    "$(entry crashes/in_a_second_round Ends.CrashingInItsSecondRound --gtest_repeat=2)"
    "$(entry exits_early 'Ends.Passing:Ends.ExitingWithSuccess')"
    "$(entry hangs Ends.Hanging)"
    "set_tests_properties(hangs PROPERTIES TIMEOUT 120 ENVIRONMENT VELMOR_TEST_TIME_LIMIT=1)"
    "$(entry stops Ends.Hanging)"
    "set_tests_properties(stops PROPERTIES TIMEOUT 1)"
    "$(entry hangs_in_a_set_up HangingSetUp.NeverStarts)"
    "set_tests_properties(hangs_in_a_set_up PROPERTIES TIMEOUT 120 ENVIRONMENT VELMOR_TEST_TIME_LIMIT=1)"
    "$(entry hangs_at_exit Ends.HangingAtExit)"
    "set_tests_properties(hangs_at_exit PROPERTIES TIMEOUT 120 ENVIRONMENT VELMOR_TEST_TIME_LIMIT=1)"
    "$(entry starved Ends.StarvedWithinItsLimit)"
    "set_tests_properties(starved PROPERTIES TIMEOUT 120 ENVIRONMENT VELMOR_TEST_TIME_LIMIT=4)"
    "$(entry outlives_the_program_limit Ends.Spinning)"
    "set_tests_properties(outlives_the_program_limit PROPERTIES TIMEOUT 120 ENVIRONMENT VELMOR_TEST_PROGRAM_TIME_LIMIT=1)"
    "$(entry runs_nothing No.SuchTest)"
    "add_test(script_passes sh -c \"exit 0\")"
    "add_test(not_there [=[$work/no_such_program]=])"
)
red_fuzz=("$work/fuzz/passes.xml" "$work/fuzz/fails.xml" "$work/fuzz/never_written.xml")
red_expected=(
    "failed: Ends.Failing (fails)"
    "failed: crashes (it wrote no test results)"
    "failed: leaks (its results name no failed test)"
    "failed: crashes/in_a_second_round (its results name no failed test)"
    "failed: exits_early (it ended with success but wrote no test results)"
    "failed: hangs (Ends.Hanging has run longer than 1 s)"
    "failed: stops (timed out)"
    "failed: hangs_in_a_set_up (the set-up of the suite HangingSetUp has run longer than 1 s)"
    "failed: hangs_at_exit (the program's end (its static destructors and exit) has run longer than 1 s)"
    "failed: outlives_the_program_limit (the whole program has used more than 1 s of processor time, in Ends.Spinning)"
    "failed: runs_nothing (ran no test)"
    "failed: not_there (Unable to find executable; it wrote no test results)"
    "failed: fuzz.reader_that_fails (exit 77, input crashes/crash-1 & <more>; its log fuzz.log)"
    "failed: the report $work/fuzz/never_written.xml was not written"
    "tests: 9 passed, 14 failed, 1 skipped"
)
check_run red 1 red_entries red_fuzz red_expected

green_entries=(
    "$(entry passes 'Ends.Passing:Ends.AlsoPassing:Ends.Skipped')"
    "add_test(script_passes sh -c \"exit 0\")"
)
green_fuzz=("$work/fuzz/passes.xml")
green_expected=("tests: 4 passed, 0 failed, 1 skipped")
check_run green 0 green_entries green_fuzz green_expected

# An exit inside a test, the program having lost a block: the leak check
# runs at the exit and finds it, and no terminate comes first.
exit_output="$(ASAN_OPTIONS=detect_leaks=1 "$program" --gtest_filter=Ends.ExitingWithALeak 2>&1)" || true
if grep -q "terminate called" <<< "$exit_output"; then
    echo "an exit inside a test ends in terminate:"
    echo "$exit_output"
    problems=$((problems + 1))
elif ! grep -q "LeakSanitizer: detected memory leaks" <<< "$exit_output"; then
    echo "the leak check did not run at an exit inside a test:"
    echo "$exit_output"
    problems=$((problems + 1))
fi

if [ "$problems" -gt 0 ]; then
    exit 1
fi
echo "every failure named and counted"
