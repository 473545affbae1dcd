#!/usr/bin/env bash
# Makes docs/screenshot.png: the main window under Xvfb with the sample tile loaded and recolored;
# and docs/sheet_view.png: the sheet view previewing such rules on the whole sample sheet.
# Usage: tools/screenshot.sh [path/to/tintora]   (./dev screenshot builds and passes it)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bin="${1:-$root/build/release/app/tintora}"
tile="$root/docs/sample_tile.bmp"
out="$root/docs/screenshot.png"
sheet="$root/docs/sample_sheet.bmp"
sheetOut="$root/docs/sheet_view.png"

display=
for n in $(seq 140 180); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
  display=":$n"
  break
done
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
app=
cleanup() { [ -n "$app" ] && kill "$app" 2>/dev/null; kill "$xvfb" 2>/dev/null || true; }
trap cleanup EXIT
export DISPLAY="$display" QT_QPA_PLATFORM=xcb
for _ in $(seq 1 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done

"$bin" >/dev/null 2>&1 &
app=$!
main=$(xdotool search --sync --name '^View the Tile and Convert the Colors$' | head -n 1)

# Clicks at a point of a window's client area.
click() { xdotool mousemove --window "$1" "$2" "$3" click 1; sleep 0.2; }
# Replaces a text box's text.
typeInto() { click "$1" "$2" "$3"; xdotool key ctrl+a; xdotool type --delay 20 "$4"; }

click "$main" 428 52                                   # Load Tile (32x32 Pixels)
dialog=$(xdotool search --sync --name '^Load the Tile \(32x32 pixels\)$' | head -n 1)
typeInto "$dialog" 90 65 "$tile"                       # the file-name box
click "$dialog" 407 93                                 # OK
sleep 0.5

# New colors for the three most used rows: the bricks turn blue-grey.
row() { echo $((40 + 20 * $1 + 9)); }
setRow() {
  typeInto "$main" 245 "$(row "$1")" "$2"
  typeInto "$main" 272 "$(row "$1")" "$3"
  typeInto "$main" 299 "$(row "$1")" "$4"
  click "$main" 332 "$(row "$1")"                      # OK: preview the swatch
}
setRow 0 60 90 150
setRow 1 90 130 200
setRow 2 30 50 100
click "$main" 428 108                                  # Convert Colors
sleep 0.5
import -window "$main" "$out"
echo "$out"

# The sheet view: a brick tile of the sample sheet loaded by its column and row, the bricks
# recolored in the rows, the rules previewed on the whole sheet at 200%, a tile under the pointer.
kill "$app"
wait "$app" 2>/dev/null || true
"$bin" "$sheet" --tile 3,0 >/dev/null 2>&1 &
app=$!
main=$(xdotool search --sync --name '^View the Tile and Convert the Colors$' | head -n 1)
sleep 0.5
setRow 0 60 90 150
setRow 2 90 130 200
setRow 3 30 50 100
xdotool key ctrl+shift+p                               # the focus is still in the rows
view=$(xdotool search --sync --name '^Preview Whole Picture' | head -n 1)
xdotool windowsize --sync "$view" 560 400
xdotool windowmove --sync "$view" 0 0
sleep 0.3
xdotool mousemove --window "$view" 240 180 keydown ctrl click 4 keyup ctrl   # Ctrl+wheel: 200%
xdotool mousemove --window "$view" 250 190
sleep 0.5
import -window "$view" "$sheetOut"
echo "$sheetOut"
