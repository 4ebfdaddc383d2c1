#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing gascalc need;
# packages already installed are skipped, and apt is not touched when nothing is missing.
#
#   scripts/install-deps.sh [--sources]
#
# --sources also makes Debian's source packages reachable (`apt-get source`), adding a deb-src
# entry for each archive the machine installs from when there is none: building Qt for Windows
# (scripts/build-qt-windows.sh) starts from Debian's qt6-base. Not done otherwise, as the
# source indices add to every `apt-get update`.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  qt6-base-dev libgl-dev qt6-svg-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libmuparser-dev nlohmann-json3-dev
  fonts-liberation fontconfig libfontconfig-dev
  poppler-utils
  xvfb xauth
  qt6-translations-l10n
  python3
  # the installed program: package, validators, file type
  dpkg-dev desktop-file-utils appstream lintian shared-mime-info xdg-utils
  # Windows: the cross compiler, Wine to run what it builds, the installer's maker
  g++-mingw-w64-x86-64-posix wine64 nsis zip unzip
)
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

update_needed=false
if [ "${1:-}" = --sources ]; then
  # Qt for Windows: its source, Debian's host Qt tools (moc, uic, rcc) and the build tool.
  packages+=(dpkg-dev ninja-build)
  if ! grep -Eqrs '^[[:space:]]*(deb-src[[:space:]]|Types:.*deb-src)' /etc/apt/sources.list \
    /etc/apt/sources.list.d/; then
    # The same archives as the machine's deb entries, both ways apt writes them.
    entries="$(
      { cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null || true; } |
        sed -nE 's/^[[:space:]]*deb[[:space:]]/deb-src /p'
    )"
    stanzas="$(awk 'BEGIN { RS = ""; ORS = "\n\n" } /(^|\n)Types:[[:space:]]*deb[[:space:]]*(\n|$)/ {
      sub(/Types:[[:space:]]*deb/, "Types: deb-src"); print }' /etc/apt/sources.list.d/*.sources 2>/dev/null || true)"
    echo "install-deps: adding deb-src entries for Debian's source packages" >&2
    if [ -n "$entries" ]; then
      printf '%s\n' "$entries" | $SUDO tee /etc/apt/sources.list.d/gascalc-deb-src.list >/dev/null
    fi
    if [ -n "$stanzas" ]; then
      printf '%s' "$stanzas" | $SUDO tee /etc/apt/sources.list.d/gascalc-deb-src.sources >/dev/null
    fi
    update_needed=true
  fi
fi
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

if ((${#missing[@]})) || $update_needed; then
  $SUDO apt-get update -qq
fi
if ((${#missing[@]})); then
  echo "install-deps: installing ${missing[*]}" >&2
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
