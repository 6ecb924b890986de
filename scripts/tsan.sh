#!/usr/bin/env bash
# Builds the test programs that run worker threads under ThreadSanitizer and
# runs them; any report fails the run. The programs to run can be named
# (default: the distribution tests, whose normal equations run on 1, 3, 8 and
# 16 workers and are stopped by a key press; the Lamm tests, whose species
# lists run on workers kept from one list to the next; the platform tests of
# the threads themselves; the plot tests, whose progress line is advanced by
# eight threads at once).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
build="$root/build/tsan"
programs=("$@")
if ((${#programs[@]} == 0)); then
    programs=(velmor_distributions_tests velmor_lamm_tests velmor_platform_tests velmor_plot_tests)
fi
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMOR_TSAN=ON \
    -DVELMOR_BUILD_BENCH=OFF -DVELMOR_BUILD_QT=OFF
cmake --build "$build" -j "${VELMOR_JOBS:-$(nproc)}" --target "${programs[@]}"
export TSAN_OPTIONS="halt_on_error=1 exitcode=66 ${TSAN_OPTIONS:-}"
for program in "${programs[@]}"; do
    echo "running $program under ThreadSanitizer"
    "$build/tests/$program"
done
