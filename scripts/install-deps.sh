#!/usr/bin/env bash
# Installs every Debian 12 package Тестрон needs to build, run and test.
# Idempotent: asks apt only for what is missing. Uses sudo when not run as root.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build git
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev-tools libgl-dev libfontconfig-dev
  libgtest-dev libgmock-dev libbenchmark-dev libsimdjson-dev rapidjson-dev
  fonts-liberation2 fonts-dejavu-core
  xvfb xauth xdotool x11-utils imagemagick libx11-dev
  dbus-daemon at-spi2-core python3-pyatspi
  clang-14 libclang-rt-14-dev clang-format-14
  ccache dpkg-dev file lintian desktop-file-utils appstream man-db librsvg2-bin acl
  libacl1-dev libxlsxwriter-dev python3-openpyxl pkg-config zlib1g-dev
)

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done

if ((${#missing[@]} == 0)); then
  echo "install-deps: all packages present"
  exit 0
fi

SUDO=()
if [[ $(id -u) -ne 0 ]]; then SUDO=(sudo); fi
echo "install-deps: installing ${missing[*]}"
"${SUDO[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
