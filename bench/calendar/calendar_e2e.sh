#!/usr/bin/env bash
# The calendar's first opening through an X display (calendar_e2e.cpp says what is measured):
# an optimised build in build-bench-gui/, an Xvfb server of its own on DISPLAY_NUMBER
# (default 147), ROUNDS rounds (default 20). COMPARE=PATH adds another build of the program
# to the same rounds.
set -euo pipefail
top="$(cd "$(dirname "$0")/../.." && pwd)"
build="$top/build-bench-gui"
number="${DISPLAY_NUMBER:-147}"
[ -e "/tmp/.X11-unix/X$number" ] && { echo "display :$number is in use: set DISPLAY_NUMBER" >&2; exit 1; }
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMIRUTE_BENCH=ON >/dev/null
cmake --build "$build" --target mirutecho e2e_bare bench_calendar_e2e >/dev/null

work="$(mktemp -d)"
xvfb=""
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/runtime" "$work/state" "$work/home"
chmod 700 "$work/runtime"
Xvfb ":$number" -nolisten tcp -screen 0 1280x1024x24 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$number" ] && break; sleep 0.1; done
compare=()
[ -n "${COMPARE:-}" ] && compare=(--compare "$COMPARE")
env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=":$number" HOME="$work/home" \
  XDG_RUNTIME_DIR="$work/runtime" XDG_STATE_HOME="$work/state" XDG_DATA_HOME="$work/home/data" \
  XDG_CONFIG_HOME="$work/home/config" LC_ALL=C.UTF-8 \
  "$build/bench/calendar/bench_calendar_e2e" --rounds "${ROUNDS:-20}" --work "$work" \
  --bare "$build/bench/e2e/e2e_bare" --program "$build/src/mirutecho" "${compare[@]}" "$@"
