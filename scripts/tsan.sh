#!/usr/bin/env bash
# Builds the test programs that run worker threads under ThreadSanitizer and
# runs them; any report fails the run. The programs to run can be named
# (default: the distribution tests, whose normal equations run on 1, 3, 8 and
# 16 workers and are stopped by a key press; the Lamm tests, whose species
# lists run on workers kept from one list to the next; the platform tests of
# the threads themselves; the plot tests, whose progress line is advanced by
# eight threads at once; and the window's tests that start workers from the
# program's own commands: the distribution Runs and Fits with their Monte
# Carlo, stopped by a key or failing on the way, the EQ TEST and a series of
# generated data, chosen by VELMOR_TSAN_APP_FILTER, since the window's whole
# program under ThreadSanitizer would take hours).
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
app_filter="${VELMOR_TSAN_APP_FILTER:-*Conti*:*CofS*:*CofM*:MonteCarlo*:*EqTest*:InhomogeneousSolvent*:GenerateSeriesStop*:Triggers/*:DistributionTransform*}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMOR_TSAN=ON \
    -DVELMOR_BUILD_BENCH=OFF -DVELMOR_BUILD_QT=OFF
cmake --build "$build" -j "${VELMOR_JOBS:-$(nproc)}" --target "${programs[@]}"
export TSAN_OPTIONS="halt_on_error=1 exitcode=66 history_size=7 second_deadlock_stack=1 ${TSAN_OPTIONS:-}"
for program in "${programs[@]}"; do
    arguments=()
    if [ "$program" = velmor_app_tests ]; then
        arguments=("--gtest_filter=$app_filter")
    fi
    echo "running $program ${arguments[*]} under ThreadSanitizer"
    "$build/tests/$program" "${arguments[@]}"
done
