#!/usr/bin/env bash
# Builds Qt 6.4.2's qtbase (Core, Gui, Widgets, PrintSupport, Test) for 64-bit Windows with
# Debian's MinGW-w64, from Debian's own qt6-base source package, into a cache folder outside
# the tree. The window's Windows build and its test stage (scripts/test-windows-window.sh) are
# made against it. About 62 processor-minutes: some 35 minutes on two free cores, once per
# machine; the test command never runs this itself.
#
#   scripts/build-qt-windows.sh [--print-folder]
#
# The folder is ${XDG_CACHE_HOME:-~/.cache}/gascalc/qt-<version>-mingw-<hash>, the hash being
# this script's own: a changed recipe makes a new folder, never a mix. Qt is installed into its
# qt/ subfolder (the same layout as the shared archive of the same build, which the test stage
# unpacks there instead when it has it), and the file `complete` is written last. A folder
# without it is unfinished and is built again. --print-folder prints the folder and ends.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
qt_version=6.4.2
debian_version="$qt_version+dfsg-10"
hash="$(sha256sum "${BASH_SOURCE[0]}" | cut -c1-12)"
folder="${XDG_CACHE_HOME:-$HOME/.cache}/gascalc/qt-$qt_version-mingw-$hash"
if [ "${1:-}" = --print-folder ]; then
  echo "$folder"
  exit 0
fi
if [ -f "$folder/complete" ]; then
  echo "build-qt-windows: Qt for Windows is already in $folder"
  exit 0
fi

# Debian's source package (a deb-src entry is added when there is none), Debian's host Qt,
# whose moc, uic and rcc the cross build uses, the cross compiler and Wine.
"$root/scripts/install-deps.sh" --sources
rm -rf "$folder"
work="$folder.build"
rm -rf "$work"
mkdir -p "$work"
cd "$work"
# dpkg-source unpacks it with Debian's own patch series applied.
apt-get source -q "qt6-base=$debian_version" >apt-source.log 2>&1 ||
  { tail -20 apt-source.log >&2; echo "build-qt-windows: no source of qt6-base $debian_version" >&2; exit 1; }
src="$work/qt6-base-$qt_version+dfsg"

# Two fixes of our own, both for a build without parts Debian's source leaves out.
# 1. Debian's tarball has no src/3rdparty/wintab (its header's licence), which the Windows
#    platform plug-in includes for legacy Wintab tablets: the plug-in is built without them
#    (QT_NO_WINTAB); pen input through WM_POINTER stays.
plugin="$src/src/plugins/platforms/windows"
python3 - "$plugin/CMakeLists.txt" <<'EOF'
import sys
path = sys.argv[1]
text = open(path).read()
wintab = """qt_internal_extend_target(QWindowsIntegrationPlugin CONDITION QT_FEATURE_tabletevent
    SOURCES
        qwindowstabletsupport.cpp qwindowstabletsupport.h
    INCLUDE_DIRECTORIES
        ${QtBase_SOURCE_DIR}/src/3rdparty/wintab
)"""
if wintab not in text:
    sys.exit("build-qt-windows: the Wintab block of the Windows plug-in was not found")
text = text.replace(wintab, "qt_internal_extend_target(QWindowsIntegrationPlugin DEFINES QT_NO_WINTAB)")
open(path, "w").write(text)
EOF
sed -i 's/^#if QT_CONFIG(tabletevent)$/#if QT_CONFIG(tabletevent) \&\& !defined(QT_NO_WINTAB)/' \
  "$plugin/qwindowscontext.cpp"
# The pointer handler only includes the Wintab support's header; its pen input stays.
sed -i '0,/^#if QT_CONFIG(tabletevent)$/s//#if QT_CONFIG(tabletevent) \&\& !defined(QT_NO_WINTAB)/' \
  "$plugin/qwindowspointerhandler.cpp"
# 2. With Direct2D off, the print engine and the platform integration still refer to the
#    DirectWrite font engine, which is then not built: their guards ask for Direct2D too.
sed -i -E 's/^#if QT_CONFIG\((directwrite3?)\)$/#if QT_CONFIG(\1) \&\& QT_CONFIG(direct2d)/' \
  "$src/src/printsupport/platform/windows/qprintengine_win.cpp" \
  "$plugin/qwindowsintegration.cpp"
for file in "$plugin/qwindowscontext.cpp" "$plugin/qwindowspointerhandler.cpp" \
  "$src/src/printsupport/platform/windows/qprintengine_win.cpp" "$plugin/qwindowsintegration.cpp"; do
  grep -q 'QT_NO_WINTAB\|QT_CONFIG(direct2d)' "$file" ||
    { echo "build-qt-windows: a fix did not apply to $file" >&2; exit 1; }
done

# Shared libraries for the posix thread model, whose libstdc++ has std::thread. Programs are
# never searched in the sysroot; Debian's host Qt supplies the build's tools.
cat >"$work/toolchain.cmake" <<'EOF'
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_AR /usr/bin/x86_64-w64-mingw32-ar CACHE FILEPATH "")
set(CMAKE_RANLIB /usr/bin/x86_64-w64-mingw32-ranlib CACHE FILEPATH "")
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/lib/wine/wine64)
EOF

# No network, SQL, D-Bus, XML or OpenGL (-DINPUT_opengl=no as well: FEATURE_opengl=OFF alone
# leaves dynamic OpenGL on); no Direct2D; the bundled third-party libraries, as the sysroot
# has none of them.
system_libraries=()
for library in zlib pcre2 png jpeg harfbuzz freetype doubleconversion textmarkdownreader libb2; do
  system_libraries+=("-DFEATURE_system_$library=OFF")
done
echo "build-qt-windows: configuring in $work/build"
cmake -S "$src" -B "$work/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$work/toolchain.cmake" \
  -DCMAKE_INSTALL_PREFIX="$folder/qt" -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DQT_QMAKE_TARGET_MKSPEC=win32-g++ \
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
  -DQT_BUILD_TOOLS_WHEN_CROSSCOMPILING=OFF \
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_xml=OFF \
  -DINPUT_opengl=no -DFEATURE_opengl=OFF -DFEATURE_direct2d=OFF -DFEATURE_pkg_config=OFF \
  -DFEATURE_testlib=ON "${system_libraries[@]}" >"$work/configure.log" 2>&1 ||
  { tail -30 "$work/configure.log" >&2; echo "build-qt-windows: configure failed" >&2; exit 1; }
echo "build-qt-windows: building (about 35 minutes on two free cores)"
cmake --build "$work/build" -j"$(nproc)"
cmake --install "$work/build" >/dev/null
echo "Qt $qt_version (Debian's qt6-base $debian_version) for x86_64-w64-mingw32," \
  "built by scripts/build-qt-windows.sh $hash on $(date -u +%F)" >"$folder/complete"
rm -rf "$work"
echo "build-qt-windows: Qt for Windows is in $folder ($(du -sh "$folder" | cut -f1))"
