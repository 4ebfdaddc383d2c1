#!/usr/bin/env bash
# Installs what is missing, builds gascalc and starts it; arguments pass through to gascalc.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build" --target gascalc -j"$(nproc)"
exec "$root/build/gascalc" "$@"
