#!/usr/bin/env bash
# Installs the build into a scratch prefix and packs it as a .deb; both must hold the program,
# its desktop entry and its icons.
set -euo pipefail
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

expected=(
  bin/tintora
  share/applications/tintora.desktop
  share/icons/hicolor/16x16/apps/tintora.png
  share/icons/hicolor/32x32/apps/tintora.png
  share/icons/hicolor/48x48/apps/tintora.png
)

cmake --install "$build" --prefix "$work/prefix" >/dev/null
for f in "${expected[@]}"; do
  [ -f "$work/prefix/$f" ] || { echo "install lacks $f"; exit 1; }
done
[ -x "$work/prefix/bin/tintora" ] || { echo "installed program is not executable"; exit 1; }
# The validator warns on stdout and exits 0; any line it prints is a fault.
report=$(desktop-file-validate "$work/prefix/share/applications/tintora.desktop" 2>&1) \
  || { echo "desktop entry is invalid:"; echo "$report"; exit 1; }
[ -z "$report" ] || { echo "desktop entry has warnings:"; echo "$report"; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/deb" >/dev/null)
deb=$(ls "$work"/deb/*.deb)
listing=$(dpkg-deb -c "$deb")
for f in "${expected[@]}"; do
  grep -q "/usr/$f\$" <<<"$listing" || { echo "package lacks /usr/$f"; exit 1; }
done
dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6' || { echo "package does not depend on Qt Widgets"; exit 1; }
echo "package ok: $(basename "$deb")"
