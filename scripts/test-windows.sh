#!/usr/bin/env bash
# Cross-builds everything below the window for 64-bit Windows with MinGW-w64 and runs it under
# Wine: the core suite (the 80-bit extended type and the floating-point fault flags included),
# the in-process batch tests, and the command line's reports on generated input sets, compared
# byte for byte (and exit code for exit code) with those of a Linux build.
#
#   scripts/test-windows.sh LINUX_GASCALC [BUILD_DIR]     (BUILD_DIR: build-mingw)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
linux_gascalc="$(realpath "$1")"
build="$(realpath -m "${2:-$root/build-mingw}")"
jobs="$(nproc)"
toolchain="$root/cmake/mingw-w64-x86_64.cmake"
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver64

# GoogleTest for Windows, built once from Debian's source and kept in the build folder.
if [ ! -f "$build/googletest/lib/libgtest.a" ]; then
  cmake -S /usr/src/googletest -B "$build/googletest-build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=OFF -DCMAKE_INSTALL_PREFIX="$build/googletest" \
    >/dev/null
  cmake --build "$build/googletest-build" -j"$jobs"
  cmake --install "$build/googletest-build" >/dev/null
fi

# The Linux build's optimisation without its debug information, which costs a fifth to a
# quarter of each compile here and is of no use under Wine.
cmake -S "$root" -B "$build/gascalc" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" \
  -DGASCALC_BUILD_GUI=OFF -DGASCALC_MINGW_PREFIX="$build/googletest" >/dev/null
cmake --build "$build/gascalc" -j"$jobs" --target gascalc gascalc_core_tests gascalc_cli_tests

# A prefix of its own, kept beside the build; no Mono or Gecko is asked for.
export WINEPREFIX="$build/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Made quietly once: the first start would otherwise report the new prefix on standard error.
if [ ! -d "$WINEPREFIX/drive_c" ]; then
  "$wine" wineboot --init >/dev/null 2>&1 || { echo "test-windows: wine cannot start" >&2; exit 1; }
fi
# One server for the whole run, started after the prefix's own start-up has settled: without
# it every program starts a server and the last one's shuts down 3 s after it ends, and a
# program started in that moment can fail inside Wine before ours runs.
work="$(mktemp -d)"
trap 'rm -rf "$work"; "$wineserver" -k 2>/dev/null || true' EXIT
"$wineserver" -w
"$wineserver" -p
"$wine" "$build/gascalc/gascalc_core_tests.exe" --gtest_brief=1
"$wine" "$build/gascalc/gascalc_cli_tests.exe" --gtest_brief=1

# The reports: every set alone as JSON (its exit code too), then all of them in one run as
# JSON and as text, written through --output; then through standard input and output.
python3 "$root/scripts/cross_check_sets.py" "$work/sets"
mkdir "$work/linux" "$work/windows"
cd "$work/sets"
# The program exits 0, 2 or 3; any other code under Wine is Wine's own failure to start it
# (seen once in a CI run: exit 1, nothing written). Such a run is shown with Wine's
# message and repeated once; a second failure, or a code the program gives, stands.
wine_run() {  # wine_run INPUT ARGUMENTS...: gascalc.exe's exit code, its standard input INPUT
  local input="$1" code=0
  shift
  "$wine" "$build/gascalc/gascalc.exe" "$@" <"$input" 2>"$work/wine-stderr" || code=$?
  case "$code" in
    0 | 2 | 3) ;;
    *)
      echo "test-windows: Wine gave exit $code for: gascalc.exe $*" >&2
      head -5 "$work/wine-stderr" >&2
      code=0
      "$wine" "$build/gascalc/gascalc.exe" "$@" <"$input" 2>/dev/null || code=$?
      echo "test-windows: repeated, exit $code" >&2
      ;;
  esac
  return "$code"
}
run() {  # run SYSTEM OUTPUT ARGUMENTS...: the exit code into OUTPUT.rc
  local system="$1" output="$2" code=0
  shift 2
  if [ "$system" = linux ]; then
    "$linux_gascalc" "$@" --output "$output" 2>/dev/null || code=$?
  else
    wine_run /dev/null "$@" --output "$output" || code=$?
  fi
  echo "$code" >"$output.rc"
}
sets=(*.gascalc)
# Through the standard streams too, which Windows would open in text mode: a set and a table
# with CR LF line ends and a Ctrl+Z byte (the end of a text-mode input there).
printf '# Ctrl+Z: \x1a\r\nflow.design_flow = 30\r\npressure.gas_pressure = 0.3\r\n' >../stdin.set
printf 'flow.design_flow,pressure.gas_pressure\r\n30,0.3\r\n\x1a,1\r\n5,\r\n' >../stdin.csv
streams() {  # streams SYSTEM INPUT OUTPUT ARGUMENTS...: standard input to standard output
  local system="$1" input="$2" output="$3" code=0
  shift 3
  if [ "$system" = linux ]; then
    "$linux_gascalc" "$@" <"$input" >"$output" 2>/dev/null || code=$?
  else
    wine_run "$input" "$@" >"$output" || code=$?
  fi
  echo "$code" >"$output.rc"
}
for system in linux windows; do
  for set in "${sets[@]}"; do
    run "$system" "../$system/${set%.gascalc}.json" --calculate "$set" --format json
  done
  run "$system" "../$system/all.json" --calculate "${sets[@]}" --format json
  run "$system" "../$system/all.txt" --calculate "${sets[@]}" --format text
  streams "$system" ../stdin.set "../$system/stdin.txt" --calculate -
  streams "$system" ../stdin.csv "../$system/stdin.csv" --batch -
done
cd "$work"
if ! diff -r linux windows >"$work/differences"; then
  head -40 "$work/differences"
  echo "test-windows: the Windows build's reports differ from the Linux build's" >&2
  exit 1
fi
codes="$(cat linux/set_*.json.rc | sort | uniq -c | awk '{printf "%s%s exit %s", sep, $1, $2; sep=", "}')"
echo "test-windows: ${#sets[@]} input sets, reports byte-identical to Linux ($codes);" \
  "a set and a table through standard input and output too"
