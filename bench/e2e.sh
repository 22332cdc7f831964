#!/usr/bin/env bash
# The end-to-end benchmark: the real program (src/mirutecho) driven through an X display as
# a person drives it, by keyboard and by mouse, XTest key or click to the last XDamage
# repaint, with a full year and with the largest ledger, against a bare Qt window doing the
# same (bench/e2e/e2e_driver.cpp says what is measured); the start-up has a second floor,
# the program's window with the full-year ledger rebuilt from plain Qt widgets
# (bench/startup/startup_replica.cpp), and a save the same bytes written with write + fsync.
# Runs under an Xvfb server of its own on a display nobody uses (DISPLAY_NUMBER, or the
# first free one from a random one in 100-199), ROUNDS rounds round-robin (default 20).
# COMPARE=PATH adds another build of the program (an earlier version, say) to the same
# rounds. Extra arguments go to the driver (for example --quiet 60, --hover 150 or --trace).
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
cmake --build "$build" -j "${JOBS:-6}" --target mirutecho chart e2e_driver e2e_bare \
  bench_make_ledger bench_describe_window bench_startup_replica bench_ledger_files >/dev/null

work="$(mktemp -d)"
xvfb=""
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/ledger" "$work/largest" "$work/empty" "$work/runtime" "$work/state" "$work/home"
chmod 700 "$work/runtime"
(cd "$work/ledger" && "$build/bench/startup/bench_make_ledger")
(cd "$work/largest" && "$build/bench/startup/bench_make_ledger" --largest)

# A display nobody uses: no socket and no lock file for it; Xvfb takes the lock itself and
# gives up when another server took it first, and then the next number is tried.
display=""
first="${DISPLAY_NUMBER:-$((100 + RANDOM % 100))}"
for ((n = first; n < first + 100; n++)); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
  Xvfb ":$n" -nolisten tcp -screen 0 1280x1024x24 2>"$work/xvfb.log" &
  xvfb=$!
  for _ in $(seq 100); do
    [ -S "/tmp/.X11-unix/X$n" ] && [ "$(cat "/tmp/.X$n-lock" 2>/dev/null | tr -d ' ')" = "$xvfb" ] &&
      break
    kill -0 "$xvfb" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$xvfb" 2>/dev/null && [ -S "/tmp/.X11-unix/X$n" ]; then
    display="$n"
    break
  fi
  xvfb=""
done
[ -n "$display" ] || { cat "$work/xvfb.log"; echo "Xvfb did not start" >&2; exit 1; }

# A desktop of its own: the lock in the runtime folder, recovery copies in the state folder.
compare=()
[ -n "${COMPARE:-}" ] && compare=(--compare "$COMPARE")
desktop=(env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=":$display"
  HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" XDG_STATE_HOME="$work/state"
  XDG_DATA_HOME="$work/home/data" XDG_CONFIG_HOME="$work/home/config" LC_ALL=C.UTF-8)
# The program's window with the full-year ledger, on this display, for the replica, and
# where to click in it and in the bare window.
"${desktop[@]}" "$build/bench/startup/bench_describe_window" --folder "$work/ledger" \
  --places "$work/places.txt" "$work/window.txt"
"${desktop[@]}" "$build/bench/e2e/e2e_bare" --places "$work/bare-places.txt"
[ -z "${E2E_SHOW_PLACES:-}" ] || cat "$work/places.txt" "$work/bare-places.txt" >&2
echo "display :$display; $(nproc) processors, load $(cut -d' ' -f1-3 /proc/loadavg)"
"${desktop[@]}" "$build/bench/e2e/e2e_driver" --rounds "$rounds" --bare "$build/bench/e2e/e2e_bare" \
  --bare-places "$work/bare-places.txt" --places "$work/places.txt" \
  --replica "$build/bench/startup/bench_startup_replica" --description "$work/window.txt" \
  --program "$build/src/mirutecho" "${compare[@]}" --folder "$work/ledger" \
  --largest-folder "$work/largest" --empty-folder "$work/empty" "$@"
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"

# The largest ledger's save in the file layer (bench_ledger_files, as bench/run.sh runs it)
# beside the display's figures: this build's, and COMPARE's when its build has one
# (COMPARE=BUILD/src/mirutecho, the benchmark in BUILD/bench), each run twice in turn.
files=("$build/bench/bench_ledger_files")
if [ -n "${COMPARE:-}" ]; then
  other="$(dirname "$(dirname "$COMPARE")")/bench/bench_ledger_files"
  [ -x "$other" ] && files+=("$other")
fi
echo
echo "The largest ledger's save in the file layer (medians of 9, ms; I/O: its bytes written with write + fsync)"
for run in 1 2; do
  for program in "${files[@]}"; do
    label=program
    [ "$program" = "${files[0]}" ] || label=compare
    MIRUTE_BENCH_DIR="$(mktemp -d "$work/files.XXXXXX")" "$program" --benchmark_min_time=0.2 \
      --benchmark_enable_random_interleaving=true --benchmark_filter='^largest/save' 2>/dev/null |
      sed -n '/^largest:/,$p' | grep -A2 '^  save ' | sed "s/^/$label, run $run: /"
  done
done
