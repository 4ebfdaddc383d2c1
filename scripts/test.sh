#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: the core suite, the GUI suite on
# Qt's offscreen platform, the Debian package with its validators and a scratch install, the
# core suite and the command line's reports cross-built for Windows and run under Wine, the
# window built for Windows with its installer and run under Wine (when Qt for Windows is at
# hand), the core suite again under AddressSanitizer and UndefinedBehaviorSanitizer, and each
# fuzz target briefly on its saved corpus (with clang).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc)"
"$root/scripts/install-deps.sh"

echo "== core and GUI suites"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGASCALC_BUILD_BENCH=ON >/dev/null
cmake --build "$root/build" -j"$jobs"
QT_QPA_PLATFORM=offscreen ctest --test-dir "$root/build" --output-on-failure -j"$jobs"

echo "== the installed program: Debian package, validators, scratch root, file type"
"$root/scripts/test-package.sh" "$root/build"

echo "== Windows: core and batch suites under Wine, reports compared with this build's"
"$root/scripts/test-windows.sh" "$root/build/gascalc" "$root/build-mingw"

echo "== Windows: the window built for Windows, its folder and installer, under Wine"
"$root/scripts/test-windows-window.sh" "$root/build" "$root/build-mingw"

echo "== core and command-line suites without the window, under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S "$root" -B "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DGASCALC_SANITIZE=ON \
  -DGASCALC_BUILD_GUI=OFF >/dev/null
cmake --build "$root/build-asan" -j"$jobs"
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
# The core suite in one process, so that no test leans on running alone.
"$root/build-asan/gascalc_core_tests" --gtest_brief=1
ctest --test-dir "$root/build-asan" --output-on-failure -j"$jobs" -L 'cli|layers'

if command -v clang++ >/dev/null 2>&1 && compgen -G "$root/fuzz/fuzz_*.cpp" >/dev/null; then
  echo "== fuzz targets on their saved corpora"
  CC=clang CXX=clang++ cmake -S "$root" -B "$root/build-fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DGASCALC_SANITIZE=ON -DGASCALC_BUILD_FUZZ=ON -DGASCALC_BUILD_GUI=OFF \
    -DGASCALC_BUILD_TESTS=OFF >/dev/null
  cmake --build "$root/build-fuzz" -j"$jobs"
  for src in "$root"/fuzz/fuzz_*.cpp; do
    name="$(basename "$src" .cpp)"
    corpus="$root/fuzz/corpus/$name"
    work="$(mktemp -d)"
    mkdir -p "$corpus"
    # New inputs go to a scratch folder so the saved corpus stays as committed.
    "$root/build-fuzz/$name" -max_total_time=5 -timeout=10 "$work" "$corpus" 2>"$work.log" ||
      { tail -50 "$work.log"; echo "fuzz target $name failed" >&2; exit 1; }
    echo "$name: $(grep -o 'Done [0-9]* runs' "$work.log" || echo ok)"
    rm -rf "$work" "$work.log"
  done
fi
echo "== all tests passed"
