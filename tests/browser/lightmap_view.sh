#!/usr/bin/env bash
# Bakes the demo level, exports it to glb (lit, and with --baked-preview), draws both in headless
# chromium from the editor's start camera and compares each screenshot with the editor's own
# frame from lumaren-bake --preview, by the mean absolute difference of each channel.
# Usage: lightmap_view.sh LUMAREN-MKDEMO LUMAREN-BAKE LUMAREN-EXPORT WORK_FOLDER
# Exits 77 when chromium cannot start.
set -euo pipefail

here=$(dirname "$(realpath "$0")")
mkdemo=$(realpath "$1")
bake=$(realpath "$2")
export=$(realpath "$3")
work=$4
source "$here/browser_checks.sh"
require_viewer "$here"
rm -rf "$work"
mkdir -p "$work"

demo=$work/demo
"$mkdemo" "$demo" >"$work/mkdemo.out"
# The static lightmaps alone first: the editor's frame then has no dynamic lightmaps, which the
# glb does not carry; then the whole bake and the frame the editor shows.
(cd "$demo" && "$bake" --build static --preview static_preview.bmp >bake.out 2>&1 &&
    "$bake" --preview preview.bmp >>bake.out 2>&1)
(cd "$demo" && "$export" data/demo.kq demo.glb >export.out &&
    "$export" data/demo.kq demo_baked.glb --baked-preview >>export.out)

shoot "$here" "$demo/demo.glb" "$work/lit.png"
lit_drawn=$drawn
shoot "$here" "$demo/demo_baked.glb" "$work/baked.png"
baked_drawn=$drawn
if ! grep -q '"lightmapped":[1-9]' <<<"$lit_drawn"; then
    echo "FAIL: no material of demo.glb was drawn with its lightmap: $lit_drawn" >&2
    exit 1
fi
if ! grep -q '"lightmapped":0,"unlit":[1-9]' <<<"$baked_drawn"; then
    echo "FAIL: demo_baked.glb was not drawn unlit from its baked textures: $baked_drawn" >&2
    exit 1
fi

failed=0
# check_difference SCREENSHOT REFERENCE.bmp BOUND: every channel's mean absolute difference, in
# 8-bit levels, must stay within BOUND.
check_difference() {
    local report levels
    # compare exits 1 whenever the pictures differ at all.
    report=$(compare -verbose -metric MAE "$1" "$2" null: 2>&1) || [ $? -eq 1 ]
    levels=$(awk '$1 ~ /^(red|green|blue):$/ { gsub(/[()]/, "", $3); printf "%s %.2f ", $1, 255 * $3 }' \
        <<<"$report")
    if [ -z "$levels" ]; then
        echo "FAIL: compare could not measure $1 against $2: $report" >&2
        exit 1
    fi
    if awk -v bound="$3" '{ for (i = 2; i <= NF; i += 2) if ($i > bound) exit 1 }' <<<"$levels"; then
        echo "OK: $1 against $2: $levels(bound $3)"
    else
        echo "FAIL: $1 against $2: $levels(bound $3)" >&2
        failed=1
    fi
}
# Measured on the demo's start frame: 11.5, 8.5 and 8.2 levels of red, green and blue against the
# frame without dynamic lightmaps. The difference lies along the textures' sharp lines (mortar,
# planks, tile edges), where the editor's own mip levels and filtering differ from the browser's
# generated ones, plus the logo and the light markers the browser does not draw; the overall
# brightness differs by about 2 levels (16-bit dithering). A lightmap lost, read through the
# wrong coordinates or drawn at the wrong intensity moves whole surfaces by tens of levels.
check_difference "$work/lit.png" "$demo/static_preview.bmp" 14
check_difference "$work/baked.png" "$demo/static_preview.bmp" 14
# Against the frame the editor shows, its dynamic lightmaps add 11.2, 1.3 and 3.6 levels of red,
# green and blue (measured 20.5, 9.1 and 10.3 in all).
check_difference "$work/lit.png" "$demo/preview.bmp" 24
check_difference "$work/baked.png" "$demo/preview.bmp" 24
exit "$failed"
