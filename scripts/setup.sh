#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the program need.
# Runs apt-get as root, or through sudo when not root; installs only what is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-private-dev qt6-charts-dev libqt6opengl6-dev qt6-translations-l10n libgl-dev libegl-dev libvulkan-dev
  fonts-ipafont-gothic
  libbenchmark-dev
  clang-14 libclang-rt-14-dev clang-format-14
  python3
  libxkbcommon-dev
  libx11-dev libxtst-dev libxdamage-dev libfontconfig-dev
  dpkg-dev file lintian desktop-file-utils appstream
  libxml2-utils shared-mime-info xdg-utils libglib2.0-bin xvfb x11-utils
  dbus at-spi2-core python3-pyatspi xdotool
  weston xwayland qt6-wayland
  poppler-utils
  syncthing
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

# Names what is missing and the one command that installs it, for when this script cannot.
explain() {
  echo "These Debian packages are missing: ${missing[*]}" >&2
  echo "$1 Run, $2:" >&2
  echo "  $3 'apt-get update && apt-get install -y --no-install-recommends ${missing[*]}'" >&2
  echo "then start this script again." >&2
  exit 1
}

# A terminal sudo could ask a password on: without one (a desktop launcher, a CI runner)
# sudo can only end on "a terminal is required to read the password".
has_terminal() { { : </dev/tty; } 2>/dev/null; }

if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null; then
  sudo=(sudo)
  if ! sudo -n true 2>/dev/null && ! has_terminal; then
    explain "Installing them needs root, and sudo asks for a password but there is no terminal to type it on." \
      "in a terminal" "sudo sh -c"
  fi
else
  explain "Installing them needs root, and sudo is not installed." "with root's password" "su -c"
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -q
"${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
