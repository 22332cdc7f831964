#!/usr/bin/env bash
# Builds the benchmarks in an optimised build and runs them; prints each operation's
# time and its ratio to the floor. Extra arguments go to Google Benchmark
# (for example --benchmark_filter=Load).
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="$top/build-bench"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMIRUTE_GUI=OFF -DMIRUTE_BENCH=ON >/dev/null
cmake --build "$build" --target bench_ledger_files
"$build/bench/bench_ledger_files" --benchmark_min_time=0.5 "$@"
