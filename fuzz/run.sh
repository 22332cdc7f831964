#!/usr/bin/env bash
# Builds the libFuzzer target with clang (ASan, UBSan) in its own build folder and
# fuzzes the ledger readers for the given number of seconds (default 60).
# New inputs go to build-fuzz/corpus; the committed seeds in fuzz/corpus stay as they are.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
build="$top/build-fuzz"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ -DMIRUTE_GUI=OFF -DMIRUTE_BENCH=OFF -DMIRUTE_FUZZ=ON >/dev/null
cmake --build "$build" --target fuzz_ledger_reader
mkdir -p "$build/corpus" "$build/artifacts"
cd "$build"
exec ./fuzz/fuzz_ledger_reader -max_total_time="$seconds" -print_final_stats=1 \
  -artifact_prefix="$build/artifacts/" -max_len=65536 -dict="$top/fuzz/ledger.dict" corpus "$top/fuzz/corpus"
