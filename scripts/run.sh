#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program in its ledger folder.
# The folder is the first argument, or ~/.local/share/mirutecho when none is given.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
bash "$top/scripts/setup.sh"
cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$top/build" --target mirutecho
folder="${1:-${XDG_DATA_HOME:-$HOME/.local/share}/mirutecho}"
mkdir -p "$folder"
[ -e "$folder/help.txt" ] || cp "$top/packaging/help.txt" "$folder/help.txt"
cd "$folder"
exec "$top/build/src/mirutecho"
