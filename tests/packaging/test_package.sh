#!/usr/bin/env bash
# Builds the Debian package, checks it with lintian and the desktop validators, unpacks it
# into a temporary root and starts the unpacked program offscreen in a fresh folder; then
# builds the MIME and desktop databases from the unpacked files (what the dpkg triggers of
# shared-mime-info and desktop-file-utils do at installation) and opens a ledger file with
# xdg-open, as a double-click in the file manager does, on an X server of its own.
# Usage: test_package.sh BUILD_DIR VERSION APP_ID CHART, CHART the chart library's path
# relative to the program's folder, as the program is built to look for it. Exit code 77
# (skipped) when a packaging tool is missing; scripts/setup.sh installs them.
set -euo pipefail
build="$1" version="$2" app_id="$3" chart="$4"
source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

missing=()
for tool in cpack dpkg-deb dpkg-shlibdeps file lintian desktop-file-validate appstreamcli \
  xmllint update-mime-database update-desktop-database xdg-mime xdg-open gio Xvfb xwininfo; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "SKIPPED: packaging tools missing: ${missing[*]} (bash scripts/setup.sh installs them)"
  exit 77
fi

tmp="$(mktemp -d)"
program="" opened="" xvfb=""
cleanup() {
  for pid in $program $opened $xvfb; do kill -KILL "$pid" 2>/dev/null || true; done
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

echo "== cpack"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" 2>&1 ||
  { cat "$tmp/cpack.log"; fail "cpack"; }
deb="$tmp/out/mirutecho_${version}_amd64.deb"
[ -f "$deb" ] || fail "no $deb"
echo "$(basename "$deb"): $(stat -c %s "$deb") bytes"

echo "== control"
control="$(dpkg-deb -f "$deb")"
echo "$control" | grep -E '^(Version|Depends|Recommends):'
echo "$control" | grep -qx "Version: $version" || fail "package version is not $version"
for dep in fonts-ipafont-gothic qt6-translations-l10n libqt6widgets6 libqt6charts6 libqt6printsupport6 \
    libc6; do
  echo "$control" | grep -E '^Depends:' | grep -qw "$dep" || fail "Depends lacks $dep"
done
for rec in fcitx5-frontend-qt6 qt6-wayland xdg-utils; do
  echo "$control" | grep -E '^Recommends:' | grep -qw "$rec" || fail "Recommends lacks $rec"
done

echo "== lintian"
lintian --fail-on error "$deb" || fail "lintian reports errors"

echo "== unpacked files"
root="$tmp/root"
dpkg -x "$deb" "$root"
for f in usr/bin/mirutecho "usr/share/applications/$app_id.desktop" \
  "usr/share/metainfo/$app_id.metainfo.xml" usr/share/icons/hicolor/48x48/apps/mirutecho.png \
  usr/share/icons/hicolor/256x256/apps/mirutecho.png \
  usr/share/icons/hicolor/scalable/apps/mirutecho.svg usr/share/mirutecho/help.txt \
  usr/share/man/man1/mirutecho.1.gz usr/share/man/ja/man1/mirutecho.1.gz \
  usr/share/doc/mirutecho/copyright \
  "usr/share/mime/packages/$app_id.xml"; do
  [ -f "$root/$f" ] || fail "missing /$f"
done
# The Japanese manual page is Japanese and names the same options as the English one.
man_options() { zcat "$root/usr/share/man/$1/mirutecho.1.gz" | grep -o '\\-\\-[a-z]*' | sort -u; }
zcat "$root/usr/share/man/ja/man1/mirutecho.1.gz" | grep -qx '.SH 名前' || fail "the manual page in man/ja is not Japanese"
[ "$(man_options man1)" = "$(man_options ja/man1)" ] || fail "the manual pages name different options"

# The chart library lies where the program looks for it, relative to itself.
[ -f "$root/usr/bin/$chart" ] || fail "no chart library at /usr/bin/$chart"
! ldd "$root/usr/bin/$chart" | grep -q "not found" || fail "the chart library misses libraries"
! ldd "$root/usr/bin/mirutecho" | grep -q "libQt6Charts" || fail "the program links Qt Charts itself"
echo "chart library: /usr/bin/$chart"

echo "== validators"
desktop-file-validate "$root/usr/share/applications/$app_id.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$root/usr/share/metainfo/$app_id.metainfo.xml" || fail "metainfo"
grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/$app_id.metainfo.xml" ||
  fail "metainfo release is not $version"

echo "== the program"
exec_line="$(sed -n 's/^Exec=//p' "$root/usr/share/applications/$app_id.desktop")"
[ "$exec_line" = "mirutecho %f" ] || fail "Exec line is '$exec_line'"
binary="$root/usr/bin/mirutecho"
[ "$("$binary" --version)" = "ミルテ帳 $version" ] || fail "--version"

folder="$tmp/home/ledgers"
runtime="$tmp/runtime"
mkdir -m 700 "$runtime"
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 \
  XDG_RUNTIME_DIR="$runtime" "$binary" --folder "$folder" >"$tmp/program.log" 2>&1 &
program=$!
# The lock lies outside the folder, in the runtime folder, named by the folder's device and
# inode.
lock=""
for _ in $(seq 100); do
  if [ -f "$folder/help.txt" ]; then
    lock="$runtime/mirutecho/$(stat -L -c %d:%i "$folder" | tr -d '\n' | sha256sum | cut -d' ' -f1).lock"
    [ -f "$lock" ] && break
  fi
  kill -0 "$program" 2>/dev/null || { cat "$tmp/program.log"; fail "the program ended at start"; }
  sleep 0.1
done
[ -n "$lock" ] && [ -f "$lock" ] || { cat "$tmp/program.log"; fail "no lock in $runtime/mirutecho"; }
[ "$(ls -A "$folder")" = help.txt ] || fail "the folder holds more than help.txt: $(ls -A "$folder")"
cmp -s "$folder/help.txt" "$root/usr/share/mirutecho/help.txt" || fail "help.txt is not the installed one"
kill -0 "$program" || fail "the program did not keep running"
kill -TERM "$program"
status=0
wait "$program" || status=$?
program=""
# SIGTERM (logout, shutdown) ends the program cleanly, after keeping what was unsaved.
[ "$status" -eq 0 ] || { cat "$tmp/program.log"; fail "ended with $status instead of quitting on SIGTERM"; }
[ ! -e "$lock" ] || fail "the lock stayed after a clean end"
echo "started in a fresh folder, created it with help.txt, locked it in the runtime folder, quit cleanly on SIGTERM"

echo "== the ledger files' type"
mime_xml="$root/usr/share/mime/packages/$app_id.xml"
desktop="$root/usr/share/applications/$app_id.desktop"
xmllint --noout "$mime_xml" || fail "the MIME type is not well-formed XML"
grep -qx 'MimeType=application/x-mirutecho-ledger;' "$desktop" || fail "desktop entry lacks MimeType"
share="$tmp/share"
mkdir -p "$share"
cp -r "$root/usr/share/mime" "$root/usr/share/applications" "$share/"
XDG_DATA_DIRS="$share" update-mime-database "$share/mime" >/dev/null 2>"$tmp/mime.log" || { cat "$tmp/mime.log"; fail "update-mime-database"; }
[ ! -s "$tmp/mime.log" ] || { cat "$tmp/mime.log"; fail "update-mime-database warns about the type"; }
grep -qx '50:application/x-mirutecho-ledger:\*\.kzd:cs' "$share/mime/globs2" || fail "no glob *.kzd"
update-desktop-database "$share/applications" || fail "update-desktop-database"
grep -qx "application/x-mirutecho-ledger=$app_id.desktop;" "$share/applications/mimeinfo.cache" ||
  fail "the desktop entry is not registered for the type"

# A user's own folder, not the default ledger folder, with a ledger and a file named like one.
home="$tmp/user"
ledgers="$home/Documents/家計簿"
mkdir -p "$ledgers"
cp "$source_dir/fuzz/corpus/entries.kzd" "$ledgers/家計簿2026.kzd"
cp "$source_dir/fuzz/corpus/household_L" "$ledgers/家計簿2026_L"
printf 'notes\n' >"$ledgers/NOTES.KZD"
desktop_env=(env -u WAYLAND_DISPLAY -u DISPLAY -u QT_QPA_PLATFORM XDG_CURRENT_DESKTOP=GNOME
  HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config"
  XDG_STATE_HOME="$home/.local/state" XDG_DATA_DIRS="$share:/usr/share"
  XDG_RUNTIME_DIR="$runtime" PATH="$root/usr/bin:$PATH" LC_ALL=C.UTF-8)
type="$("${desktop_env[@]}" xdg-mime query filetype "$ledgers/家計簿2026.kzd")"
[ "$type" = application/x-mirutecho-ledger ] || fail "家計簿2026.kzd is $type"
type="$("${desktop_env[@]}" xdg-mime query filetype "$ledgers/NOTES.KZD")"
[ "$type" != application/x-mirutecho-ledger ] || fail "NOTES.KZD is taken for a ledger"
handler="$("${desktop_env[@]}" xdg-mime query default application/x-mirutecho-ledger)"
[ "$handler" = "$app_id.desktop" ] || fail "ledgers open with '$handler'"
echo "*.kzd is application/x-mirutecho-ledger, opened by $handler"

echo "== xdg-open on a ledger"
Xvfb -displayfd 3 -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.1; done
[ -s "$tmp/display" ] || { cat "$tmp/xvfb.log"; fail "Xvfb did not start"; }
display=":$(cat "$tmp/display")"
"${desktop_env[@]}" DISPLAY="$display" xdg-open "$ledgers/家計簿2026.kzd" >"$tmp/open.log" 2>&1 ||
  { cat "$tmp/open.log"; fail "xdg-open"; }
title="ミルテ帳　[家計簿2026]"
ledgers_lock="$runtime/mirutecho/$(stat -L -c %d:%i "$ledgers" | tr -d '\n' | sha256sum | cut -d' ' -f1).lock"
for _ in $(seq 100); do
  [ -f "$ledgers_lock" ] && opened="$(head -n 1 "$ledgers_lock")"
  xwininfo -root -tree -display "$display" | grep -qF "\"$title\"" && break
  sleep 0.1
done
[ -n "$opened" ] || { cat "$tmp/open.log"; fail "no program locked $ledgers"; }
xwininfo -root -tree -display "$display" | grep -qF "\"$title\"" ||
  { cat "$tmp/open.log"; fail "no window titled $title"; }
[ "$(readlink "/proc/$opened/cwd")" = "$ledgers" ] || fail "the program does not work in $ledgers"
[ ! -e "$home/.local/share/mirutecho" ] || fail "the default ledger folder was made"
[ ! -e "$ledgers/help.txt" ] || fail "help.txt was put among the user's documents"
kill -TERM "$opened"
for _ in $(seq 100); do kill -0 "$opened" 2>/dev/null || break; sleep 0.1; done
kill -0 "$opened" 2>/dev/null && fail "the opened program did not quit on SIGTERM"
opened=""
echo "xdg-open started the program in the ledger's folder, locked it and showed $title"
kill -TERM "$xvfb"
wait "$xvfb" 2>/dev/null || true
xvfb=""
