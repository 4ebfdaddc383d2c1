#!/usr/bin/env bash
# Checks the program as it is installed: the desktop entry, AppStream data and the Debian
# package pass their validators; the package installed into a scratch root with dpkg
# calculates as the build tree does and removes cleanly; its file type opens with
# gascalc.desktop; apt would install it here.
#
#   scripts/test-package.sh BUILD_DIR      (a build with the window, already built)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(realpath "$1")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cmake --build "$build" --target gascalc gascalc_dist_files >/dev/null
(cd "$work" && cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/package" >/dev/null)
deb="$(echo "$work"/package/gascalc_*.deb)"
echo "test-package: $(basename "$deb"): $(dpkg-deb -f "$deb" Depends)"

# A root of its own with an empty dpkg database; the package's dependencies are this
# system's, so they are not installed into it.
scratch="$work/root"
mkdir -p "$scratch/var/lib/dpkg/info" "$scratch/var/lib/dpkg/updates"
touch "$scratch/var/lib/dpkg/status"
dpkg --root="$scratch" --force-depends --force-not-root --force-script-chrootless \
  --log=/dev/null -i "$deb" >/dev/null 2>&1 || { echo "dpkg could not install $deb" >&2; exit 1; }

desktop-file-validate "$scratch/usr/share/applications/gascalc.desktop"
appstreamcli validate --no-net --pedantic "$scratch"/usr/share/metainfo/*.metainfo.xml
lintian --fail-on error --display-info "$deb"
# No maintainer scripts: the menu, icon and file-type caches are refreshed by their owners'
# triggers.
if dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -E -q '(pre|post)(inst|rm)$'; then
  echo "the package has maintainer scripts" >&2
  exit 1
fi

# The installed program calculates as the build tree does: each generated set alone (those
# that calculate, fail in a formula or are refused), its report and exit code.
python3 "$root/scripts/cross_check_sets.py" "$work/sets" 16
mkdir "$work/built" "$work/installed"
for set in "$work"/sets/*.gascalc; do
  name="$(basename "$set" .gascalc)"
  for side in built installed; do
    gascalc="$build/gascalc"
    [ "$side" = installed ] && gascalc="$scratch/usr/bin/gascalc"
    code=0
    "$gascalc" --calculate "$set" --format json >"$work/$side/$name.json" 2>&1 || code=$?
    echo "exit $code" >>"$work/$side/$name.json"
  done
done
diff -r "$work/built" "$work/installed"
echo "test-package: the installed gascalc gives the build tree's JSON for 16 input sets"

# The file type, looked up as a desktop without its own tools would: the installed entry and
# type in a scratch XDG data home, with their caches made by shared-mime-info and
# desktop-file-utils.
home="$work/home"
mkdir -p "$home/data" "$home/config"
cp -r "$scratch/usr/share/applications" "$scratch/usr/share/mime" "$home/data/"
XDG_DATA_HOME="$home/data" update-mime-database "$home/data/mime"
update-desktop-database "$home/data/applications"
grep -q '^50:application/x-gascalc:\*\.gascalc$' "$home/data/mime/globs2"
opener="$(env -i PATH="$PATH" HOME="$home" XDG_DATA_HOME="$home/data" \
  XDG_CONFIG_HOME="$home/config" XDG_DATA_DIRS="$home/none" \
  xdg-mime query default application/x-gascalc)"
[ "$opener" = gascalc.desktop ] ||
  { echo "xdg-mime opens application/x-gascalc with '$opener'" >&2; exit 1; }
echo "test-package: *.gascalc is application/x-gascalc, opened by $opener"

# Removal leaves no file of the package behind.
dpkg --root="$scratch" --force-not-root --force-script-chrootless --log=/dev/null \
  --purge gascalc >/dev/null
left="$(find "$scratch" -path "$scratch/var" -prune -o -type f -print | head)"
[ -z "$left" ] || { echo "left after removal: $left" >&2; exit 1; }

# What apt would do on a fresh machine: with an empty package status, every dependency has
# to come from the archives this system's apt knows (Debian 12 here).
if compgen -G "/var/lib/apt/lists/*_Packages*" >/dev/null; then
  : >"$work/empty-status"
  planned="$(apt-get install --simulate -qq -o Dir::State::status="$work/empty-status" "$deb" \
    2>"$work/apt.err" | grep -c '^Inst ')" || { cat "$work/apt.err" >&2; exit 1; }
  echo "test-package: on an empty system apt installs it with $((planned - 1)) other packages"
fi
echo "test-package: dpkg installs and purges it cleanly"
