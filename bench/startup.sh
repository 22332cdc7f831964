#!/usr/bin/env bash
# Start-up of the program (src/main.cpp with a probe that ends it at its first paint),
# process start to the first painted window, with and without an auto-loaded full-year
# ledger, against two floors: a bare Qt Widgets window of the same size, and the same
# window as the program shows it with the full-year ledger rebuilt from plain Qt widgets
# with none of the program's logic (bench_startup_replica, from the description that
# bench_describe_window writes of the real window once before the rounds).
# They run alternately (RUNS times each, default 20) under one Xvfb server (or the
# offscreen platform with QT_QPA_PLATFORM=offscreen). Prints median times, their ratio to
# the bare window, the peak resident memory of each, and the program's ratio to the same
# window in bare Qt. COMPARE=PATH adds another build
# of bench_startup_mirutecho (an earlier version, say) to the same rounds, on the
# full-year ledger.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="$top/build-bench-gui"
runs="${RUNS:-20}"

if [ -z "${MIRUTE_STARTUP_INNER:-}" ]; then
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMIRUTE_BENCH=ON >/dev/null
  cmake --build "$build" --target bench_startup_mirutecho bench_startup_bare bench_make_ledger \
    bench_describe_window bench_startup_replica >/dev/null
  export MIRUTE_STARTUP_INNER=1
  if [ "${QT_QPA_PLATFORM:-}" = "offscreen" ] || [ -n "${DISPLAY:-}" ]; then
    exec bash "$0" "$@"
  fi
  exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$@"
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/empty" "$work/ledger" "$work/runtime" "$work/state"
chmod 700 "$work/runtime"
# The lock and the recovery copies go to folders of this run.
export XDG_RUNTIME_DIR="$work/runtime" XDG_STATE_HOME="$work/state"
(cd "$work/ledger" && "$build/bench/startup/bench_make_ledger")
# The program's window with the full-year ledger, described for the replica; the lock the
# description took is gone when it ends, and so is any recovery copy (it leaves none).
"$build/bench/startup/bench_describe_window" --folder "$work/ledger" "$work/window.txt"

# One run: prints "<microseconds to first paint> <peak RSS in KiB>". Arguments after the
# program's go to it before --folder.
run_once() {
  local dir="$1" program="$2" start out shown rss
  shift 2
  start=$(date +%s%N)
  out=$(/usr/bin/time -f "rss %M" "$program" "$@" --folder "$dir" 2>&1)
  shown=$(sed -n 's/^shown //p' <<<"$out")
  rss=$(sed -n 's/^rss //p' <<<"$out")
  echo "$(( (shown - start) / 1000 )) $rss"
}

kinds=(bare replica empty ledger)
[ -n "${COMPARE:-}" ] && kinds+=(compare)
declare -A times rss
for kind in "${kinds[@]}"; do times[$kind]=""; rss[$kind]=""; done
# Each round starts them in another order, so that no kind always follows the same one.
for ((i = 0; i < runs + 1; i++)); do
  for ((k = 0; k < ${#kinds[@]}; k++)); do
    kind="${kinds[$(((k + i) % ${#kinds[@]}))]}"
    case $kind in
      bare) r=$(run_once "$work/empty" "$build/bench/startup/bench_startup_bare") ;;
      replica) r=$(run_once "$work/empty" "$build/bench/startup/bench_startup_replica" "$work/window.txt") ;;
      empty) r=$(run_once "$work/empty" "$build/bench/startup/bench_startup_mirutecho") ;;
      ledger) r=$(run_once "$work/ledger" "$build/bench/startup/bench_startup_mirutecho") ;;
      compare) r=$(run_once "$work/ledger" "$COMPARE") ;;
    esac
    [ "$i" -eq 0 ] && continue  # the first round warms the caches
    times[$kind]+="${r%% *} "
    rss[$kind]+="${r##* } "
  done
done

median() { tr ' ' '\n' | grep -v '^$' | sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
bare_t=$(median <<<"${times[bare]}")
bare_m=$(median <<<"${rss[bare]}")
printf "%-28s %12s %8s %14s %12s\n" "start-up ($runs runs each)" "median ms" "ratio" "peak RSS MiB" "diff MiB"
for kind in "${kinds[@]}"; do
  t=$(median <<<"${times[$kind]}")
  m=$(median <<<"${rss[$kind]}")
  case $kind in
    bare) label="bare Qt window (floor)" ;;
    replica) label="same window, bare Qt" ;;
    empty) label="mirutecho, no ledger" ;;
    ledger) label="mirutecho, full-year ledger" ;;
    compare) label="COMPARE, full-year ledger" ;;
  esac
  awk -v l="$label" -v t="$t" -v bt="$bare_t" -v m="$m" -v bm="$bare_m" \
    'BEGIN {printf "%-28s %12.1f %8.2f %14.1f %12.1f\n", l, t/1000, t/bt, m/1024, (m-bm)/1024}'
done
# The program's own start-up cost: what it takes beyond the same window in bare Qt.
replica_t=$(median <<<"${times[replica]}")
replica_m=$(median <<<"${rss[replica]}")
printf "%-28s %12s %8s %14s\n" "program over same window" "diff ms" "ratio" "diff MiB"
for kind in ledger compare; do
  [ -n "${times[$kind]:-}" ] || continue
  t=$(median <<<"${times[$kind]}")
  m=$(median <<<"${rss[$kind]}")
  case $kind in
    ledger) label="mirutecho, full-year ledger" ;;
    compare) label="COMPARE, full-year ledger" ;;
  esac
  awk -v l="$label" -v t="$t" -v rt="$replica_t" -v m="$m" -v rm="$replica_m" \
    'BEGIN {printf "%-28s %12.1f %8.2f %14.1f\n", l, (t-rt)/1000, t/rt, (m-rm)/1024}'
done
