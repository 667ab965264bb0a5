#!/usr/bin/env bash
# Checks the browser viewer by itself on a generated glb (make_swatch_glb.mjs): the swatches must
# land on their pixels (the start camera's field of view and stretch) in the colours the editor
# would draw: twice base times light, saturated, for the lightmapped one, the texture as stored for
# the unlit one, each read through its own texture coordinates, with no colour space conversion.
# Usage: viewer_swatches.sh WORK_FOLDER
# Exits 77 when chromium cannot start.
set -euo pipefail

here=$(dirname "$(realpath "$0")")
work=$1
source "$here/browser_checks.sh"
require_viewer "$here"
mkdir -p "$work"

node "$here/make_swatch_glb.mjs" "$work/swatches.glb"
shoot "$here" "$work/swatches.glb" "$work/swatches.png"

# base (200, 100, 50) x light (200, 128, 64) x 2 = (313 -> 255, 100.4, 25.1); unlit (90, 160, 230).
convert -size 800x600 xc:black \
    -fill 'rgb(255,100,25)' -draw 'rectangle 200,150 399,449' \
    -fill 'rgb(90,160,230)' -draw 'rectangle 400,150 599,449' "$work/swatches_expected.png"
# The swatches' edges lie half a pixel from the nearest pixel centres and no expected value is
# near a rounding boundary: every pixel must match, to a rounding step.
differing=$(compare -metric AE -fuzz 1% "$work/swatches.png" "$work/swatches_expected.png" null: 2>&1 || true)
if [ "$differing" != "0" ]; then
    echo "FAIL: $differing pixels differ from $work/swatches_expected.png" >&2
    exit 1
fi
echo "OK: every pixel of $work/swatches.png matches $work/swatches_expected.png"
