#!/usr/bin/env bash
# Edits a light in the real editor on a virtual X display, as a user would with xdotool: makes
# a static light, selects it with a drag, moves it with the keypad, sets its range in the
# properties dialog, builds the static lightmaps, takes a screenshot and quits. Then checks the
# log, the rewritten lightmap files, the light file and the screenshot.
# Usage: xvfb_light_editing.sh LUMAREN LUMAREN-MKDEMO
set -euo pipefail

editor=$(realpath "$1")
mkdemo=$(realpath "$2")

source "$(dirname "$0")/xvfb_checks.sh"
require_tools xdotool openbox identify convert od md5sum

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$mkdemo" "$work" --scale 0 >/dev/null
# A level without lights, so the light file at the end holds only the one made here.
rm "$work/data/demo.lit"
(cd "$work/data" && md5sum lightmap*.bmp) >"$work/lightmaps.before"

cat >"$work/drive.sh" <<'INNER'
#!/usr/bin/env bash
# Inside the virtual display: window manager, editor, keys and mouse.
set -uo pipefail
editor=$1
cd "$(dirname "$0")"

source ./drive_steps.sh

# The visible windows captioned "Lumaren" other than the main window: the light dialog.
dialog_window() {
    xdotool search --onlyvisible --name '^Lumaren$' 2>/dev/null | grep -vx "$window" | head -1
}
dialog_open() {
    [ -n "$(dialog_window)" ]
}
dialog_closed() {
    ! dialog_open
}

# Clicks at a point of the dialog given in dialog units; the units follow from the dialog's
# size, 228 x 209 units.
click_dialog() {
    local x=$1 y=$2 WIDTH HEIGHT
    eval "$(xdotool getwindowgeometry --shell "$dialog" | grep -E '^(WIDTH|HEIGHT)=')"
    local px=$((x * WIDTH / 228)) py=$((y * HEIGHT / 209))
    xdotool mousemove --window "$dialog" "$px" "$py"
    sleep 0.1
    xdotool click 1
}

openbox >openbox.out 2>&1 &
wm=$!
trap 'kill $wm 2>/dev/null' EXIT
wait_for 50 xdotool search --class openbox || true
"$editor" >editor.out 2>&1 &
app=$!

window=$(timeout 10 xdotool search --sync --onlyvisible --name '^Lumaren$' | head -1) ||
    fail "no editor window"
wait_for 100 grep -q "Reading start.bm" log.txt || fail "no start screen"
press_until space "LevelInit"
wait_for 300 grep -q "Out of lightsinit" log.txt || fail "the level did not load"
sleep 0.5

# A static light at the camera, then the camera backs away so the light is in front of it.
press_until 1 "BuildLightTargets"
xdotool key z
sleep 0.2
xdotool key z
sleep 0.3

# Drag a rectangle around the middle of the client area, where the light now is; the client
# area starts below the menu bar.
eval "$(xdotool getwindowgeometry --shell "$window" | grep -E '^HEIGHT=')"
menu=$((HEIGHT - 600))
xdotool mousemove --window "$window" 300 $((menu + 200))
sleep 0.1
xdotool mousedown 1
sleep 0.1
xdotool mousemove --window "$window" 500 $((menu + 400))
sleep 0.1
xdotool mouseup 1
sleep 0.3

# Keypad 8 held, as a raw keycode so xdotool leaves NumLock alone: every frame moves the
# light up and builds its targets again.
targets=$(log_count "BuildLightTargets")
xdotool windowactivate --sync "$window" 2>/dev/null || true
xdotool keydown 80
sleep 0.4
xdotool keyup 80
wait_for 30 log_count_above "BuildLightTargets" $((targets + 1)) ||
    fail "the keypad did not move the light"

# The properties dialog.
for ((try = 0; try < 5; try++)); do
    xdotool windowactivate --sync "$window" 2>/dev/null || true
    xdotool key p
    if wait_for 50 dialog_open; then break; fi
done
dialog=$(dialog_window)
[ -n "$dialog" ] || fail "P did not open the light dialog"
xdotool windowactivate --sync "$dialog" 2>/dev/null || true
sleep 0.3
# Escape and the window manager's close request leave it open; a key for a new light, typed
# into it, makes no light.
lights_made=$(log_count "BuildLightTargets")
xdotool key Escape
xdotool key alt+F4
xdotool key 1
sleep 0.5
dialog_open || fail "Escape or Alt+F4 closed the light dialog"
kill -0 $app 2>/dev/null || fail "Escape or Alt+F4 in the dialog ended the editor"
[ "$(log_count "BuildLightTargets")" -eq "$lights_made" ] || fail "a key typed into the dialog reached the editor"
# Two clicks in the range bar's trough, right of the thumb: a page step each.
click_dialog 170 58
wait_for 50 grep -qF "Light range = 160.000000" log.txt || fail "the first page step was not logged"
click_dialog 170 58
wait_for 50 grep -qF "Light range = 170.000000" log.txt || fail "the second page step was not logged"
# One in the radius bar's trough: a radius of 10.
click_dialog 170 74
wait_for 50 grep -qF "Light radius = 10.000000" log.txt || fail "the radius page step was not logged"
targets=$(log_count "BuildLightTargets")
click_dialog 112 195
wait_for 50 dialog_closed || fail "OK did not close the light dialog"
wait_for 30 log_count_above "BuildLightTargets" "$targets" || fail "a new range did not rebuild the targets"

press_until k "Calculate LM"
wait_for 300 grep -q "lm calc" log.txt || fail "the build did not end"
press_until d "SCR1.bmp>"
wait_for 50 test -s SCR1.bmp || fail "no screenshot"

end_with_escape
INNER
run_on_display "$work" "$editor"

log="$work/log.txt"
for line in "Light range = 160.000000" "Light range = 170.000000" "Light radius = 10.000000" \
    "Calculate LM" "Writing 1 lights to <demo.lit>"; do
    if ! grep -qxF "$line" "$log"; then
        echo "FAIL: the log has no line \"$line\"" >&2
        exit 1
    fi
done
if [ "$(grep -c '^Light range = ' "$log")" -ne 2 ]; then
    echo "FAIL: the range changed other than twice" >&2
    exit 1
fi

# The build wrote the lightmaps the new light reaches over their files.
(cd "$work/data" && md5sum lightmap*.bmp) >"$work/lightmaps.after"
if cmp -s "$work/lightmaps.before" "$work/lightmaps.after"; then
    echo "FAIL: no lightmap file was rewritten" >&2
    exit 1
fi
grep -q "^Creating bmp <lightmap" "$log" || {
    echo "FAIL: the log names no lightmap file written" >&2
    exit 1
}

# The light file: version, count, one 84-byte record, the ambient colour. The range sits 28
# bytes into the record, its square after it, then the radius tag and the radius.
lit="$work/data/demo.lit"
if [ "$(stat -c %s "$lit")" -ne $((8 + 84 + 3)) ]; then
    echo "FAIL: the light file is $(stat -c %s "$lit") bytes, not one light" >&2
    exit 1
fi
read -r version count < <(od -An -t u4 -N 8 "$lit")
read -r range squared < <(od -An -t f4 -j 36 -N 8 "$lit")
if [ "$version" != 1 ] || [ "$count" != 1 ] || [ "$range" != 170 ] || [ "$squared" != 28900 ]; then
    echo "FAIL: the light file holds version $version, $count lights, range $range ($squared)" >&2
    exit 1
fi
tag=$(dd if="$lit" bs=1 skip=44 count=4 status=none)
read -r radius < <(od -An -t f4 -j 48 -N 4 "$lit")
if [ "$tag" != RADI ] || [ "$radius" != 10 ]; then
    echo "FAIL: the light file's radius tag is \"$tag\", radius $radius" >&2
    exit 1
fi

check_screenshot "$work/SCR1.bmp"
echo "OK: one light of range 170 and radius 10 written, lightmaps rebuilt, screenshot of the level" \
    "(mean $mean, deviation $deviation)"
