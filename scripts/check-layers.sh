#!/usr/bin/env bash
# Checks that every include between the folders of src/ runs the way ARCHITECTURE.md draws it:
# a folder includes only the folders listed for it below. Prints each include that does not,
# with its file and line, and exits 1; a new folder must be given its row here first.
# Usage: check-layers.sh [--quiet]   (--quiet: say nothing when every include is right)
set -euo pipefail
quiet=${1:-}
cd "$(dirname "$0")/../src"

declare -A allowed=(
    [shell]="editing interchange world graphics render lightmap level base platform resources"
    [editing]="world graphics render lightmap lights base platform resources"
    [graphics]="render base platform pixels"
    [interchange]="authoring unwrap lights level platform"
    [world]="lightmap lights level base platform"
    [render]="lightmap lights level base platform pixels"
    [authoring]="level"
    [lightmap]="lights level base platform pixels"
    [level]="base platform pixels"
    [lights]="platform pixels"
    [base]="platform"
    [platform]="raster pixels"
    [raster]="pixels"
    [pixels]=""
    [unwrap]=""
)

status=0
for dir in */; do
    folder=${dir%/}
    if [[ ! -v allowed[$folder] ]]; then
        echo "src/$folder/ has no row in scripts/check-layers.sh: add it there and in ARCHITECTURE.md" >&2
        status=1
        continue
    fi
    while IFS=: read -r file line include; do
        target=${include%%/*}
        [[ $target == "$folder" ]] && continue
        [[ " ${allowed[$folder]} " == *" $target "* ]] && continue
        echo "src/$file:$line includes \"$include\": $folder may include only: ${allowed[$folder]:-nothing of ours}" >&2
        status=1
    done < <(grep -rnoE '^#include "[a-z_]+/[^"]+"' "$folder" | sed -E 's/#include "([^"]+)"/\1/')
done
if [[ $status -eq 0 && $quiet != --quiet ]]; then
    echo "Layers: every include between the folders of src/ runs the way ARCHITECTURE.md draws it."
fi
exit $status
