# Shared by the scripts that drive the real editor inside the virtual display (each drive.sh):
# failing with a reason, waiting for a condition, counting log lines and pressing a key until
# the log shows it was seen. Sourced from the run's folder, where run_on_display puts it.

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Waits up to $1 tenths of a second for the command after it to succeed.
wait_for() {
    local tenths=$1
    shift
    for ((i = 0; i < tenths; i++)); do
        if "$@" >/dev/null 2>&1; then return 0; fi
        sleep 0.1
    done
    return 1
}

# How often a text is in the log so far.
log_count() {
    grep -cF -- "$1" log.txt || true
}

# Succeeds once the log holds the text more than $2 times.
log_count_above() {
    [ "$(log_count "$1")" -gt "$2" ]
}

# Presses a key in the main window ($window) until the log shows it was seen, up to 5 tries:
# a press while the window manager still moves the focus around is lost.
press_until() {
    local key=$1 text=$2 before
    before=$(log_count "$text")
    for ((try = 0; try < 5; try++)); do
        xdotool windowactivate --sync "$window" 2>/dev/null || true
        xdotool key "$key"
        if wait_for 50 log_count_above "$text" "$before"; then return 0; fi
    done
    fail "pressing $key never logged \"$text\""
}

# Ends the run with Escape in the main window and waits up to 10 s for the editor ($app) to
# end; fails when it does not.
end_with_escape() {
    xdotool windowactivate --sync "$window" 2>/dev/null || true
    xdotool key Escape
    for ((i = 0; i < 100; i++)); do
        kill -0 "$app" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$app" 2>/dev/null; then
        kill "$app"
        fail "the editor did not end after Escape"
    fi
    wait "$app"
}
