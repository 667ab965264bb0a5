#!/usr/bin/env bash
# Runs the real editor on a virtual X display with a window manager, presses keys with
# xdotool, takes a screenshot with D and checks that it shows the rendered level.
# Usage: xvfb_screenshot.sh LUMAREN LUMAREN-MKDEMO
set -euo pipefail

editor=$(realpath "$1")
mkdemo=$(realpath "$2")

source "$(dirname "$0")/xvfb_checks.sh"
require_tools xdotool openbox identify convert

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$mkdemo" "$work" --scale 0 >/dev/null

cp "$(dirname "$0")/xvfb_drive_screenshot.sh" "$work/drive.sh"
run_on_display "$work" "$editor" Lumaren

check_screenshot "$work/SCR1.bmp"
echo "OK: screenshot of the rendered level (mean $mean, deviation $deviation)"
