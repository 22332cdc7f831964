#!/usr/bin/env bash
# Installs what is missing, configures, builds and runs every test (Qt offscreen), with the
# presets of CMakePresets.json. In CI (CI set) every build treats a compiler warning as an
# error, the sources are checked against .clang-format, and the tests also run in a second
# build with AddressSanitizer and UndefinedBehaviorSanitizer, where any report fails the
# test; the tests of the program's threads (label "threads") run in a third build with
# ThreadSanitizer; the fuzz targets are built with clang and run for a few seconds each.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
ci=false
if [ "${CI:-false}" != false ]; then ci=true; fi
if $ci; then
  format="$(command -v clang-format-14 || command -v clang-format)"
  git ls-files -z -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' \
    'bench/*.h' 'fuzz/*.cpp' 'fuzz/*.h' 'tools/*.cpp' 'tools/*.h' |
    xargs -0 "$format" --dry-run --Werror
fi
werror=OFF
if $ci; then werror=ON; fi
cmake --preset release -DMIRUTE_WERROR="$werror"
cmake --build --preset release
ctest --preset release "$@"
if $ci; then
  cmake --preset sanitize -DMIRUTE_WERROR=ON
  cmake --build --preset sanitize
  ctest --preset sanitize "$@"
  cmake --preset tsan -DMIRUTE_WERROR=ON
  cmake --build --preset tsan
  ctest --preset tsan "$@"
  MIRUTE_WERROR=ON bash fuzz/run.sh 5
fi
