#!/usr/bin/env bash
# The end-to-end benchmark: the real program (src/mirutecho) driven through an X display as
# a person drives it, XTest key or click to the last XDamage repaint, against a bare Qt
# window doing the same (bench/e2e/e2e_driver.cpp says what is measured); the start-up has
# a second floor, the program's window with the full-year ledger rebuilt from plain Qt
# widgets (bench/startup/startup_replica.cpp). Runs under an
# Xvfb server of its own, ROUNDS rounds round-robin (default 20). COMPARE=PATH adds another
# build of the program (an earlier version, say) to the same rounds. Extra arguments go to
# the driver (for example --quiet 60 or --trace).
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="$top/build-bench-gui"
rounds="${ROUNDS:-20}"

for tool in Xvfb pkg-config; do
  command -v "$tool" >/dev/null || { echo "bench/e2e.sh needs $tool: bash scripts/setup.sh installs it" >&2; exit 1; }
done
pkg-config --exists xtst xdamage ||
  { echo "bench/e2e.sh needs libxtst-dev and libxdamage-dev: bash scripts/setup.sh installs them" >&2; exit 1; }
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMIRUTE_BENCH=ON >/dev/null
cmake --build "$build" --target mirutecho chart e2e_driver e2e_bare bench_make_ledger \
  bench_describe_window bench_startup_replica >/dev/null

work="$(mktemp -d)"
xvfb=""
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/ledger" "$work/empty" "$work/runtime" "$work/state" "$work/home"
chmod 700 "$work/runtime"
(cd "$work/ledger" && "$build/bench/startup/bench_make_ledger")

Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { cat "$work/xvfb.log"; echo "Xvfb did not start" >&2; exit 1; }

# A desktop of its own: the lock in the runtime folder, recovery copies in the state folder.
compare=()
[ -n "${COMPARE:-}" ] && compare=(--compare "$COMPARE")
desktop=(env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=":$(cat "$work/display")"
  HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" XDG_STATE_HOME="$work/state"
  XDG_DATA_HOME="$work/home/data" XDG_CONFIG_HOME="$work/home/config" LC_ALL=C.UTF-8)
# The program's window with the full-year ledger, on this display, for the replica.
"${desktop[@]}" "$build/bench/startup/bench_describe_window" --folder "$work/ledger" "$work/window.txt"
"${desktop[@]}" "$build/bench/e2e/e2e_driver" --rounds "$rounds" --bare "$build/bench/e2e/e2e_bare" \
  --replica "$build/bench/startup/bench_startup_replica" --description "$work/window.txt" \
  --program "$build/src/mirutecho" "${compare[@]}" --folder "$work/ledger" \
  --empty-folder "$work/empty" "$@"
