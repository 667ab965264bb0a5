#!/usr/bin/env bash
# The viewer's start camera against the editor's: the swatch glb (make_swatch_glb.mjs) is drawn in
# the browser, and also imported with lumaren-import and drawn by lumaren-bake --preview as the
# editor draws its first frame. Both must put the swatches' corners on the same pixels.
# Usage: camera_match.sh LUMAREN-IMPORT LUMAREN-BAKE WORK_FOLDER
# Exits 77 when chromium cannot start.
set -euo pipefail

here=$(dirname "$(realpath "$0")")
import=$(realpath "$1")
bake=$(realpath "$2")
work=$3
source "$here/browser_checks.sh"
require_viewer "$here"
rm -rf "$work"
mkdir -p "$work"

node "$here/make_swatch_glb.mjs" "$work/swatches.glb"
shoot "$here" "$work/swatches.glb" "$work/browser.png"
"$import" "$work/swatches.glb" "$work/level" >"$work/import.out"
# From the origin along +z, where the viewer's camera stands: the editor's start without the
# start view the import writes beside the level.
(cd "$work" && "$bake" level/swatches.kq --preview editor.bmp --camera 0,0,0,0,0 >bake.out 2>&1)

# Each swatch corner pixel and its outside neighbours across both edges; away from the lines of
# the light marker that the import places above the swatches.
inside=(200,150 599,150 200,449 599,449)
outside=(199,150 200,149 600,150 599,149 199,449 200,450 600,449 599,450)
# covered PICTURE X,Y...: one word per pixel, 1 where it shows something, 0 where it is black.
covered() {
    local picture=$1 format=''
    shift
    for pixel in "$@"; do format+="%[fx:p{$pixel}.r+p{$pixel}.g+p{$pixel}.b>0] "; done
    convert "$picture" -format "$format" info:
}
expected="$(printf '1 %.0s' "${inside[@]}")$(printf '0 %.0s' "${outside[@]}")"
failed=0
for picture in "$work/browser.png" "$work/editor.bmp"; do
    found=$(covered "$picture" "${inside[@]}" "${outside[@]}")
    if [ "$found" != "$expected" ]; then
        echo "FAIL: $picture covers $found at ${inside[*]} ${outside[*]}, not $expected" >&2
        failed=1
    fi
done
[ "$failed" -eq 0 ] && echo "OK: $work/browser.png and $work/editor.bmp frame the swatches on the same pixels"
exit "$failed"
