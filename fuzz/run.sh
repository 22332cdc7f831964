#!/usr/bin/env bash
# Builds the libFuzzer targets with Debian's clang 14 (ASan, UBSan) in their own build
# folder and fuzzes each for the given number of seconds (default 60): the ledger readers,
# the year's CSV export read back, then the statement reader. New inputs go to
# build-fuzz/corpus-<target>; the committed seeds in fuzz/corpus, fuzz/corpus-csv and
# fuzz/corpus-statements stay as they are. A crash stops the
# script with the input in build-fuzz/artifacts.
# MIRUTE_WERROR=ON in the environment turns compiler warnings into errors (as CI does).
# Needs the Debian packages clang-14 and libclang-rt-14-dev (scripts/setup.sh installs them).
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
build="$top/build-fuzz"
compiler="$(command -v clang++-14 || command -v clang++ || true)"
if [ -z "$compiler" ]; then
  echo "clang++-14 is missing: bash scripts/setup.sh installs it" >&2
  exit 1
fi
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER="$compiler" -DMIRUTE_GUI=OFF -DMIRUTE_BENCH=OFF -DMIRUTE_FUZZ=ON \
  -DMIRUTE_WERROR="${MIRUTE_WERROR:-OFF}" >/dev/null
cmake --build "$build" --target fuzz_ledger_reader fuzz_year_csv fuzz_statement_reader
mkdir -p "$build/artifacts"
cd "$build"
for target in ledger_reader year_csv statement_reader; do
  seeds="$top/fuzz/corpus"
  dict="$top/fuzz/ledger.dict"
  [ "$target" = year_csv ] && seeds="$top/fuzz/corpus-csv"
  if [ "$target" = statement_reader ]; then
    seeds="$top/fuzz/corpus-statements"
    dict="$top/fuzz/statements.dict"
  fi
  mkdir -p "corpus-$target"
  echo "fuzz_$target: $seconds s"
  "./fuzz/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/" -max_len=65536 -dict="$dict" \
    "corpus-$target" "$seeds"
done
