#!/usr/bin/env bash
# Builds the libFuzzer targets in the sanitizer tree (scripts/sanitizer_tree.sh)
# and runs each for the given number of seconds (default 30) on the seed
# corpus in tests/fuzz/corpus/<target>.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-30}"
build="$("$root/scripts/sanitizer_tree.sh")"
targets=()
for src in "$root"/tests/fuzz/*_fuzz.cpp; do targets+=("$(basename "$src" .cpp)"); done
cmake --build "$build" -j "${VELMOR_JOBS:-$(nproc)}" --target "${targets[@]}"
for fuzzer in "$build"/tests/fuzz/*_fuzz; do
    name="$(basename "$fuzzer")"
    seeds="$root/tests/fuzz/corpus/$name"
    work="$build/corpus/$name"
    mkdir -p "$work"
    echo "fuzzing $name for $seconds s"
    "$fuzzer" -max_total_time="$seconds" -max_len=65536 -print_final_stats=1 "$work" "$seeds" 2>&1 \
        | tail -n 12
done
