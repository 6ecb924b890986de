#!/usr/bin/env bash
# Builds the test programs that run worker threads under ThreadSanitizer and
# runs them; any report fails the run. The programs to run can be named
# (default: the distribution tests, whose normal equations run on 1, 3, 8 and
# 16 workers and are stopped by a key press; the Lamm tests, whose species
# lists run on workers kept from one list to the next; the platform tests of
# the threads themselves; the plot tests, whose progress line is advanced by
# eight threads at once; and the window's whole test program, whose commands
# start workers in their Runs, Fits, Monte Carlo, EQ TEST, series and
# simulations of species lists, so that no test that starts workers is left
# out by its name: a choice by names missed 46 of them). The window's program
# runs in as many shards at once as there are jobs (VELMOR_JOBS, all cores by
# default), each its own process; VELMOR_TSAN_APP_FILTER chooses some of its
# tests instead.
#
# A report shows the whole stack of both accesses (history_size=7, the most
# ThreadSanitizer keeps), and of both locks of a lock-order inversion.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
build="$root/build/tsan"
programs=("$@")
if ((${#programs[@]} == 0)); then
    programs=(velmor_distributions_tests velmor_lamm_tests velmor_platform_tests velmor_plot_tests
              velmor_app_tests)
fi
jobs="${VELMOR_JOBS:-$(nproc)}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMOR_TSAN=ON \
    -DVELMOR_BUILD_BENCH=OFF -DVELMOR_BUILD_QT=OFF
cmake --build "$build" -j "$jobs" --target "${programs[@]}"
export TSAN_OPTIONS="halt_on_error=1 exitcode=66 history_size=7 second_deadlock_stack=1 ${TSAN_OPTIONS:-}"
# Runs the window's program in shards at once, each shard's output in a file
# of its own, shown when it failed; fails when any shard did.
run_in_shards() {
    local program="$1" logs pids=() failed=0
    logs="$(mktemp -d)"
    for ((shard = 0; shard < jobs; shard++)); do
        GTEST_TOTAL_SHARDS="$jobs" GTEST_SHARD_INDEX="$shard" "$build/tests/$program" \
            > "$logs/$shard.log" 2>&1 &
        pids+=($!)
    done
    for ((shard = 0; shard < jobs; shard++)); do
        if ! wait "${pids[$shard]}"; then
            echo "shard $shard of $program failed:"
            cat "$logs/$shard.log"
            failed=1
        fi
        grep -h '^\[  PASSED  \]\|^\[  FAILED  \]' "$logs/$shard.log" | sed "s/^/shard $shard: /" || true
    done
    rm -rf "$logs"
    return "$failed"
}

for program in "${programs[@]}"; do
    if [ "$program" = velmor_app_tests ] && [ -n "${VELMOR_TSAN_APP_FILTER:-}" ]; then
        echo "running $program --gtest_filter=$VELMOR_TSAN_APP_FILTER under ThreadSanitizer"
        "$build/tests/$program" "--gtest_filter=$VELMOR_TSAN_APP_FILTER"
    elif [ "$program" = velmor_app_tests ]; then
        echo "running the whole of $program in $jobs shards under ThreadSanitizer"
        run_in_shards "$program"
    else
        echo "running $program under ThreadSanitizer"
        "$build/tests/$program"
    fi
done
