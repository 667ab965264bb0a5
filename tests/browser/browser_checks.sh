# Shared by the browser tests: the viewer's packages and a screenshot through shoot.mjs.

# Fails when node or the viewer's packages are missing.
require_viewer() {
    local page=$1
    if ! command -v node >/dev/null; then
        echo "FAIL: node is not installed" >&2
        exit 1
    fi
    if [ ! -f "$page/node_modules/three/package.json" ]; then
        echo "FAIL: three is not installed: run npm ci in $page" >&2
        exit 1
    fi
}

# shoot PAGE_FOLDER MODEL.glb OUT.png: screenshots the model and prints what the page drew; the
# variable drawn holds that JSON. Exits 77 (skip) when chromium cannot start.
shoot() {
    local status=0
    drawn=$(node "$1/shoot.mjs" "$2" "$3") || status=$?
    if [ "$status" -ne 0 ]; then
        exit "$status"
    fi
    echo "screenshot $3: $drawn"
}
