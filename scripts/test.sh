#!/usr/bin/env bash
# Installs what is missing, configures, builds and runs every test (Qt offscreen).
# In CI (CI set) the tests also run in a second build with AddressSanitizer and
# UndefinedBehaviorSanitizer, where any report fails the test, and the fuzz targets are
# built with clang and run for a few seconds each. In CI every build treats a compiler
# warning as an error.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
werror=OFF
if [ "${CI:-false}" != false ]; then werror=ON; fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIRUTE_WERROR="$werror"
cmake --build build
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure "$@"
if [ "${CI:-false}" != false ]; then
  cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DMIRUTE_SANITIZE=ON -DMIRUTE_BENCH=OFF -DMIRUTE_WERROR=ON
  cmake --build build-sanitize
  QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_stack_use_after_return=1 \
    UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir build-sanitize --output-on-failure "$@"
  MIRUTE_WERROR=ON bash fuzz/run.sh 5
fi
