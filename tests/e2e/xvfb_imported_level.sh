#!/usr/bin/env bash
# Imports a small OBJ room with lumaren-import, which bakes its lightmaps, then runs the real
# editor on it under Xvfb from an empty working folder (the start pictures come with the
# program) before anything else builds it, takes a screenshot from the start view the import
# wrote and checks that it shows the lit room.
# Usage: xvfb_imported_level.sh LUMAREN LUMAREN-IMPORT
set -euo pipefail

editor=$(realpath "$1")
import=$(realpath "$2")

source "$(dirname "$0")/xvfb_checks.sh"
require_tools xdotool openbox identify convert

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A courtyard of 200 x 80 x 200 around the origin, open to the sky where the import places its
# light, faces turned inwards, and a pillar that casts a shadow; seen from the start view above
# its corner, its floor and far walls.
cat >"$work/room.obj" <<'OBJ'
v -100 -20 -100
v 100 -20 -100
v 100 -20 100
v -100 -20 100
v -100 60 -100
v 100 60 -100
v 100 60 100
v -100 60 100
v -10 -20 50
v 10 -20 50
v 10 -20 70
v -10 -20 70
v -10 30 50
v 10 30 50
v 10 30 70
v -10 30 70
f 1 4 3 2
f 1 2 6 5
f 2 3 7 6
f 3 4 8 7
f 4 1 5 8
f 9 13 14 10
f 10 14 15 11
f 11 15 16 12
f 12 16 13 9
f 13 16 15 14
OBJ

# The OBJ is written in the editor's own units: it is imported a unit to a unit.
"$import" "$work/room.obj" "$work/level" --units-per-metre 1 >"$work/import.out"
mkdir "$work/run"
cp "$(dirname "$0")/xvfb_drive_screenshot.sh" "$work/run/drive.sh"
run_on_display "$work/run" "$editor" "Lumaren - room" "$work/level/room.kq"

if grep -q "Failed opening" "$work/run/log.txt"; then
    echo "FAIL: the run could not open a file:" >&2
    grep "Failed opening" "$work/run/log.txt" >&2
    exit 1
fi
check_screenshot "$work/run/SCR1.bmp"
echo "OK: screenshot of the courtyard as imported (mean $mean, deviation $deviation)"
