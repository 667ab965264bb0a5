# Sourced by the scripts: `step NAME COMMAND...` runs COMMAND and, when LUMAREN_STEP_TIMES names a
# file, adds a line with NAME and the seconds it took (marked when it failed), so that .ci/run can
# print where its minutes went.
step() {
    local name=$1
    shift
    local start=$SECONDS status=0
    "$@" || status=$?
    if [ -n "${LUMAREN_STEP_TIMES:-}" ]; then
        local mark=""
        [ "$status" -eq 0 ] || mark=" (failed, exit $status)"
        printf '%s\t%d%s\n' "$name" $((SECONDS - start)) "$mark" >>"$LUMAREN_STEP_TIMES"
    fi
    return "$status"
}
