#!/usr/bin/env bash
# The real editor on a virtual X display through window changes a user makes: five minimise
# and restore cycles, a resize to 1000 x 700 while another window is in front, then a static
# light selected with a drag over the centre, where it is drawn, and deleted with X. Checks
# that the editor ran to the end, that the light file holds only the other (dynamic) light and
# that a screenshot afterwards shows the level.
# Usage: xvfb_window_changes.sh LUMAREN LUMAREN-MKDEMO
set -euo pipefail

editor=$(realpath "$1")
mkdemo=$(realpath "$2")

source "$(dirname "$0")/xvfb_checks.sh"
require_tools xdotool openbox xmessage identify convert od

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$mkdemo" "$work" --scale 0 >/dev/null
# A level without lights: the light file at the end holds only what is made here.
rm "$work/data/demo.lit"

cat >"$work/drive.sh" <<'INNER'
#!/usr/bin/env bash
# Inside the virtual display: window manager, editor, another window, keys and mouse.
set -uo pipefail
editor=$1
cd "$(dirname "$0")"

source ./drive_steps.sh

still_running() {
    kill -0 $app 2>/dev/null || fail "the editor ended $*"
}


openbox >openbox.out 2>&1 &
wm=$!
trap 'kill $wm 2>/dev/null; kill $other_app 2>/dev/null' EXIT
other_app=
wait_for 50 xdotool search --class openbox || true
"$editor" >editor.out 2>&1 &
app=$!

window=$(timeout 10 xdotool search --sync --onlyvisible --name '^Lumaren$' | head -1) ||
    fail "no editor window"
wait_for 100 grep -q "Reading start.bm" log.txt || fail "no start screen"
press_until space "LevelInit"
wait_for 300 grep -q "Out of lightsinit" log.txt || fail "the level did not load"
sleep 0.5
# The client area starts below the menu bar.
eval "$(xdotool getwindowgeometry --shell "$window" | grep -E '^HEIGHT=')"
menu=$((HEIGHT - 600))

# Each restore rebuilds, often before the window is active again.
for cycle in 1 2 3 4 5; do
    builds=$(log_count "DDInit")
    xdotool windowminimize --sync "$window" 2>/dev/null || fail "minimise $cycle"
    sleep 0.3
    still_running "while minimised ($cycle)"
    xdotool windowactivate --sync "$window" 2>/dev/null || true
    wait_for 50 log_count_above "DDInit" "$builds" || fail "restore $cycle did not rebuild"
    sleep 0.3
    still_running "at restore $cycle"
done

# Another window in front while the editor's window is resized.
xmessage -title Other "another window" >/dev/null 2>&1 &
other_app=$!
other=$(timeout 10 xdotool search --sync --onlyvisible --name '^Other$' | head -1) ||
    fail "no other window"
xdotool windowactivate --sync "$other" 2>/dev/null || true
sleep 0.3
builds=$(log_count "DDInit")
xdotool windowsize "$window" 1000 $((700 + menu))
wait_for 50 log_count_above "DDInit" "$builds" || fail "the resize did not rebuild"
sleep 0.3
still_running "at the resize behind another window"
kill $other_app
sleep 0.3

# A static light at the camera, the camera backs away so the light is straight ahead, then a
# dynamic light at the camera, which is selected; it lies in the camera plane, where a drag
# never picks a light.
press_until 1 "BuildLightTargets"
xdotool key z
sleep 0.2
xdotool key z
sleep 0.3
press_until 2 "BuildLightTargets"
# A drag around the centre of the 1000 x 700 client area selects the static light; X deletes it.
xdotool windowactivate --sync "$window" 2>/dev/null || true
xdotool mousemove --window "$window" 440 $((menu + 290))
sleep 0.1
xdotool mousedown 1
sleep 0.1
xdotool mousemove --window "$window" 560 $((menu + 410))
sleep 0.1
xdotool mouseup 1
sleep 0.3
xdotool key x
sleep 0.5
press_until d "SCR1.bmp>"
wait_for 50 test -s SCR1.bmp || fail "no screenshot"

end_with_escape
INNER
run_on_display "$work" "$editor"

log="$work/log.txt"
grep -qxF "Writing 1 lights to <demo.lit>" "$log" || {
    echo "FAIL: the editor did not end with one light" >&2
    grep -F "lights to" "$log" >&2
    exit 1
}
# The light file: version and count, then the one record, which starts with its dynamic flag.
read -r version count dynamic < <(od -An -t u4 -N 12 "$work/data/demo.lit")
if [ "$version" != 1 ] || [ "$count" != 1 ] || [ "$dynamic" != 1 ]; then
    echo "FAIL: the light file holds $count lights, the first dynamic = $dynamic; the drag" \
        "did not select the static light drawn at the centre" >&2
    exit 1
fi

check_screenshot "$work/SCR1.bmp" "1000 x 700"
echo "OK: 5 restores and a resize behind another window rebuilt" \
    "$(($(grep -c '^DDInit$' "$log") - 1)) times (the keyboard was taken later" \
    "$(grep -c '^Failed acquiring keybd$' "$log") times); the drag selected the static light;" \
    "screenshot of 1000 x 700 (mean $mean, deviation $deviation)"
