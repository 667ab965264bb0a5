#!/usr/bin/env bash
# `lumaren --help` answers on stdout and exits 0 with no display to open a window on.
set -u
editor=$1
errors=$(mktemp)
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$editor" --help 2>"$errors")
status=$?
err=$(cat "$errors")
rm -f "$errors"
if [ $status -ne 0 ]; then echo "exit $status; stderr: $err"; exit 1; fi
case "$out" in
"Usage: lumaren [LEVEL.kq]"*) ;;
*) echo "unexpected stdout: $out"; exit 1 ;;
esac
[ -z "$err" ] || { echo "unexpected stderr: $err"; exit 1; }
