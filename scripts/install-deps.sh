#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing gascalc need;
# packages already installed are skipped, and apt is not touched when nothing is missing.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  qt6-base-dev libgl-dev qt6-charts-dev qt6-svg-dev
  libqt6opengl6-dev  # Qt Charts needs its CMake files, which qt6-charts-dev does not pull in
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libmuparser-dev nlohmann-json3-dev
  fonts-liberation fontconfig libfontconfig-dev
  poppler-utils
  xvfb xauth
  qt6-translations-l10n
  python3
  # the installed program: package, validators, file type
  dpkg-dev desktop-file-utils appstream lintian shared-mime-info xdg-utils
  # Windows: the cross compiler and Wine to run what it builds
  g++-mingw-w64-x86-64-posix wine64
)
# libFuzzer runtime, used only when clang is present.
if command -v clang++ >/dev/null 2>&1; then
  packages+=(libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "install-deps: installing ${missing[*]}" >&2
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
