# Shared by the Xvfb runs of the real editor: tool checks, the run on a virtual display and
# the checks on what the run left behind. Sourced, not run.

# Skips (exit 77) without xvfb-run; fails when another tool the run needs is missing.
require_tools() {
    if ! command -v xvfb-run >/dev/null; then
        echo "SKIPPED: xvfb-run is not installed (apt-get install xvfb xauth)"
        exit 77
    fi
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null; then
            echo "FAIL: $tool is not installed (see scripts/install-deps.sh)" >&2
            exit 1
        fi
    done
}

# Runs $1/drive.sh with the editor $2 and the further arguments on a virtual display; on
# failure shows the end of what the editor printed and logged.
run_on_display() {
    local work=$1 editor=$2 status=0
    chmod +x "$work/drive.sh"
    cp "$(dirname "${BASH_SOURCE[0]}")/xvfb_drive_steps.sh" "$work/drive_steps.sh"
    xvfb-run -a -s "-screen 0 1024x768x24" "$work/drive.sh" "$editor" "${@:3}" || status=$?
    if [ "$status" -ne 0 ]; then
        echo "FAIL: the run ended with $status" >&2
        cat "$work/editor.out" "$work/log.txt" 2>/dev/null | tail -40 >&2
        exit 1
    fi
    if ! tail -2 "$work/log.txt" | grep -q "^DDCleanup$"; then
        echo "FAIL: the log does not end with the shutdown" >&2
        tail -20 "$work/log.txt" >&2
        exit 1
    fi
}

# The screenshot is the client area (800 x 600 unless the second argument says otherwise) and
# shows a rendered room: neither black nor flat, it has brightness and contrast. Sets `mean`
# and `deviation` for the caller's report.
check_screenshot() {
    local shot=$1 expected=${2:-800 x 600} size
    size=$(identify -format '%w x %h' "$shot")
    if [ "$size" != "$expected" ]; then
        echo "FAIL: the screenshot is $size, not the $expected client area" >&2
        exit 1
    fi
    read -r mean deviation < <(convert "$shot" -colorspace Gray \
        -format '%[fx:mean] %[fx:standard_deviation]\n' info:)
    if ! awk -v m="$mean" -v d="$deviation" 'BEGIN { exit !(m > 0.03 && d > 0.02) }'; then
        echo "FAIL: the screenshot looks black or flat (mean $mean, deviation $deviation)" >&2
        exit 1
    fi
}
