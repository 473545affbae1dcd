#!/usr/bin/env bash
# Installs the build into a scratch prefix and packs it as a .deb; both must hold the program,
# its desktop entry, metainfo, manual page and icons, and those must pass their validators.
set -euo pipefail
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

id=io.github.tintora.Tintora
desktop=share/applications/$id.desktop
metainfo=share/metainfo/$id.metainfo.xml
manual=share/man/man1/tintora.1
expected=(
  bin/tintora
  "$desktop"
  "$metainfo"
  "$manual"
  share/icons/hicolor/16x16/apps/tintora.png
  share/icons/hicolor/32x32/apps/tintora.png
  share/icons/hicolor/48x48/apps/tintora.png
)

# Runs a validator; a failure or any line it prints (warnings and hints exit 0) is a fault.
validated() {
  local what="$1" report
  shift
  report=$("$@" 2>&1) || { echo "$what is invalid:"; echo "$report"; exit 1; }
  [ -z "$report" ] || { echo "$what has warnings:"; echo "$report"; exit 1; }
}

cmake --install "$build" --prefix "$work/prefix" >/dev/null
for f in "${expected[@]}"; do
  [ -f "$work/prefix/$f" ] || { echo "install lacks $f"; exit 1; }
done
[ -x "$work/prefix/bin/tintora" ] || { echo "installed program is not executable"; exit 1; }

validated "the desktop entry" desktop-file-validate "$work/prefix/$desktop"
# appstreamcli reports success on stdout, so only its status counts. validate-tree also finds the
# desktop entry the metainfo launches; --no-net leaves the screenshot's address unfetched.
appstreamcli validate-tree --no-net --explain "$work/prefix" >"$work/appstream.log" 2>&1 \
  || { echo "the metainfo is invalid:"; cat "$work/appstream.log"; exit 1; }
grep -q "<release version=\"$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")\"" \
  "$work/prefix/$metainfo" || { echo "the metainfo's release is not the project version"; exit 1; }
validated "the manual page" groff -man -ww -z "$work/prefix/$manual"

(cd "$build" && cpack -G DEB -B "$work/deb" >/dev/null)
deb=$(ls "$work"/deb/*.deb)
listing=$(dpkg-deb -c "$deb")
for f in "${expected[@]}"; do
  grep -q "/usr/$f\$" <<<"$listing" || { echo "package lacks /usr/$f"; exit 1; }
done
dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6' || { echo "package does not depend on Qt Widgets"; exit 1; }
echo "package ok: $(basename "$deb")"
