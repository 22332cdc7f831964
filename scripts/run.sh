#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program in its ledger folder.
# The folder is the first argument, or the program's own default
# ($XDG_DATA_HOME/mirutecho, else ~/.local/share/mirutecho) when none is given.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
bash "$top/scripts/setup.sh"
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$top/build" --target mirutecho
if [ $# -gt 0 ]; then
  exec "$top/build/src/mirutecho" --folder "$1"
fi
exec "$top/build/src/mirutecho"
