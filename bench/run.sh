#!/usr/bin/env bash
# Builds the file benchmarks in an optimised build and runs them: the file layer
# (bench_ledger_files: medians, each operation against its conversion floor and its
# plain-I/O floor) and the window's saves, CSV exports and starts with those files
# (bench_ledger_files_window). Extra arguments go to Google Benchmark
# (for example --benchmark_filter=largest/). About three minutes: the file benchmarks time
# real time (most of a save is the disk's, which costs the process no CPU time, so counting
# CPU time ran them for minutes each) for 0.2 s a repetition, nine repetitions each.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="$top/build-bench"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMIRUTE_GUI=ON -DMIRUTE_BENCH=ON >/dev/null
cmake --build "$build" --target bench_ledger_files bench_ledger_files_window
"$build/bench/bench_ledger_files" --benchmark_min_time=0.2 \
    --benchmark_enable_random_interleaving=true "$@"
# The window's lock and recovery copies go to folders of this run, as on a desktop.
desktop="$(mktemp -d)"
trap 'rm -rf "$desktop"' EXIT
mkdir -m 700 "$desktop/runtime"
XDG_RUNTIME_DIR="$desktop/runtime" XDG_STATE_HOME="$desktop/state" QT_QPA_PLATFORM=offscreen \
    "$build/bench/bench_ledger_files_window" 15
