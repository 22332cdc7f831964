#!/usr/bin/env bash
# Start-up of the program (src/main.cpp with a probe that ends it at its first paint),
# process start to the first painted window, with and without an auto-loaded full-year
# ledger, against two floors: a bare Qt Widgets window of the same size, and the same
# window as the program shows it with the full-year ledger rebuilt from plain Qt widgets
# with none of the program's logic (bench_startup_replica, from the description that
# bench_describe_window writes of the real window once before the rounds).
# They run alternately (RUNS times each, default 50) under one Xvfb server (or the
# offscreen platform with QT_QPA_PLATFORM=offscreen). Prints the median and the worst time
# of each, their ratios to the bare window's, the peak resident memory, the CPU time and
# page faults inside the process until its first paint, and the program's ratios to the
# same window in bare Qt (its worst start against the replica's worst). COMPARE=PATH adds
# another build of bench_startup_mirutecho (an earlier version, say) to the same rounds, on
# the full-year ledger.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="$top/build-bench-gui"
runs="${RUNS:-50}"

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

# One run: prints "<microseconds to first paint> <peak RSS in KiB> <CPU microseconds to
# the first paint> <page faults to the first paint>" (the last two are 0 for a program
# that does not print them). Arguments after the program's go to it before --folder.
run_once() {
  local dir="$1" program="$2" start out shown rss cpu faults
  shift 2
  start=$(date +%s%N)
  out=$(/usr/bin/time -f "rss %M" "$program" "$@" --folder "$dir" 2>&1)
  shown=$(sed -n 's/^shown //p' <<<"$out")
  rss=$(sed -n 's/^rss //p' <<<"$out")
  cpu=$(sed -n 's/^cpu //p' <<<"$out")
  faults=$(sed -n 's/^faults //p' <<<"$out")
  echo "$(( (shown - start) / 1000 )) $rss ${cpu:-0} ${faults:-0}"
}

kinds=(bare replica empty ledger)
[ -n "${COMPARE:-}" ] && kinds+=(compare)
declare -A times rss cpu faults
for kind in "${kinds[@]}"; do times[$kind]=""; rss[$kind]=""; cpu[$kind]=""; faults[$kind]=""; done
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
    read -r t m c f <<<"$r"
    times[$kind]+="$t "
    rss[$kind]+="$m "
    cpu[$kind]+="$c "
    faults[$kind]+="$f "
  done
done

median() { tr ' ' '\n' | grep -v '^$' | sort -n | awk '{a[NR]=$1} END {print (NR%2 ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2)}'; }
worst() { tr ' ' '\n' | grep -v '^$' | sort -n | tail -1; }
label() {
  case $1 in
    bare) echo "bare Qt window (floor)" ;;
    replica) echo "same window, bare Qt" ;;
    empty) echo "mirutecho, no ledger" ;;
    ledger) echo "mirutecho, full-year ledger" ;;
    compare) echo "COMPARE, full-year ledger" ;;
  esac
}
bare_t=$(median <<<"${times[bare]}")
bare_w=$(worst <<<"${times[bare]}")
bare_m=$(median <<<"${rss[bare]}")
printf "%-28s %10s %7s %8s %7s %10s %9s\n" "start-up ($runs runs each)" "median ms" "ratio" \
  "worst ms" "ratio" "RSS MiB" "diff MiB"
for kind in "${kinds[@]}"; do
  awk -v l="$(label "$kind")" -v t="$(median <<<"${times[$kind]}")" -v bt="$bare_t" \
    -v w="$(worst <<<"${times[$kind]}")" -v bw="$bare_w" \
    -v m="$(median <<<"${rss[$kind]}")" -v bm="$bare_m" \
    'BEGIN {printf "%-28s %10.1f %7.2f %8.1f %7.2f %10.1f %9.1f\n", l, t/1000, t/bt, w/1000, w/bw, m/1024, (m-bm)/1024}'
done
# Inside the process until its first paint (every thread): CPU time and page faults.
printf "%-28s %10s %7s %8s %7s\n" "inside the process" "CPU ms" "ratio" "faults" "diff"
for kind in "${kinds[@]}"; do
  awk -v l="$(label "$kind")" -v c="$(median <<<"${cpu[$kind]}")" \
    -v bc="$(median <<<"${cpu[bare]}")" -v f="$(median <<<"${faults[$kind]}")" \
    -v bf="$(median <<<"${faults[bare]}")" \
    'BEGIN {if (c > 0) printf "%-28s %10.1f %7.2f %8d %7d\n", l, c/1000, c/bc, f, f-bf}'
done
# The program's own start-up cost: what it takes beyond the same window in bare Qt. The
# worst start is held against the replica's worst, CPU time and faults against its medians.
replica_t=$(median <<<"${times[replica]}")
replica_w=$(worst <<<"${times[replica]}")
replica_m=$(median <<<"${rss[replica]}")
replica_c=$(median <<<"${cpu[replica]}")
replica_f=$(median <<<"${faults[replica]}")
printf "%-28s %10s %7s %8s %7s %8s %7s %8s\n" "program over same window" "diff ms" "ratio" \
  "worst" "ratio" "CPU" "faults" "diff MiB"
for kind in ledger compare; do
  [ -n "${times[$kind]:-}" ] || continue
  awk -v l="$(label "$kind")" -v t="$(median <<<"${times[$kind]}")" -v rt="$replica_t" \
    -v w="$(worst <<<"${times[$kind]}")" -v rw="$replica_w" \
    -v c="$(median <<<"${cpu[$kind]}")" -v rc="$replica_c" \
    -v f="$(median <<<"${faults[$kind]}")" -v rf="$replica_f" \
    -v m="$(median <<<"${rss[$kind]}")" -v rm="$replica_m" \
    'BEGIN {printf "%-28s %10.1f %7.2f %8.1f %7.2f %8.2f %+7d %8.1f\n", l, (t-rt)/1000, t/rt, w/1000, w/rw, (c > 0 ? c/rc : 0), f-rf, (m-rm)/1024}'
done
