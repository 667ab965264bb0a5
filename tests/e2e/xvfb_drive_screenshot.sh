#!/usr/bin/env bash
# Inside the virtual display, in the run's working folder: window manager, the editor (on the
# level file given, if any) whose window title is TITLE, keys, a screenshot with D, Escape.
# Usage: xvfb_drive_screenshot.sh LUMAREN TITLE [LEVEL.kq]
set -uo pipefail
editor=$1
title=$2
level=("${@:3}")
cd "$(dirname "$0")"

source ./drive_steps.sh

openbox >openbox.out 2>&1 &
wm=$!
trap 'kill $wm 2>/dev/null' EXIT
wait_for 50 xdotool search --class openbox || true
"$editor" "${level[@]}" >editor.out 2>&1 &
app=$!

wait_for 100 xdotool search --onlyvisible --name "^$title\$" || fail "no window titled $title"
window=$(xdotool search --onlyvisible --name "^$title\$" | head -1)
xdotool windowactivate --sync "$window" 2>/dev/null || true
# The start screen waits for the space bar once the context is built.
wait_for 100 grep -q "Reading .*start.bm" log.txt || fail "no start screen"
# A press while the window manager is still moving the focus around is lost, as the keyboard
# is read only while the window is in front: press again until the level loads.
for ((try = 0; try < 10; try++)); do
    xdotool key space
    if wait_for 20 grep -q "LevelInit" log.txt; then break; fi
done
wait_for 300 grep -q "Out of lightsinit" log.txt || fail "the level did not load"
sleep 0.5
xdotool key Right Right Right Left Left Left
xdotool key w
sleep 0.2
xdotool key w
# Keypad 8 as a raw keycode, so xdotool does not touch NumLock; no light is selected.
xdotool key 80
sleep 0.3
xdotool key d
wait_for 50 test -s SCR1.bmp || fail "no screenshot"
end_with_escape
