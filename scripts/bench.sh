#!/usr/bin/env bash
# Builds the benchmarks optimized, without sanitizers (build/bench), and runs
# the ones named (all when none is named), passing on Google Benchmark's
# options from VELMOR_BENCH_ARGS: scripts/bench.sh scan_file_bench.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
build="$root/build/bench"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMOR_BUILD_TESTS=OFF \
    -DVELMOR_BUILD_BENCH=ON >/dev/null
benches=("$@")
if ((${#benches[@]} == 0)); then
    for src in "$root"/bench/*_bench.cpp; do benches+=("$(basename "$src" .cpp)"); done
fi
cmake --build "$build" -j "${VELMOR_JOBS:-$(nproc)}" --target "${benches[@]}"
for bench in "${benches[@]}"; do
    # shellcheck disable=SC2086
    "$build/bench/$bench" ${VELMOR_BENCH_ARGS:-}
done
