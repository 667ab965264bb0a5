#!/usr/bin/env bash
# Sets our unwrapper beside xatlas on the packaged real models. Builds nothing: give it the
# build folder holding bench/bench_real_unwrap. The meshes, xatlas's atlases and the full log
# go to BUILD/unwrap_compare; the table is printed at the end.
# Usage: bench/compare_unwrap.sh BUILD_FOLDER
set -euo pipefail

if [[ $# -ne 1 ]]; then
    echo "usage: $0 BUILD_FOLDER" >&2
    exit 2
fi
build=$(cd "$1" && pwd)
bench_program=$build/bench/bench_real_unwrap
yardstick=$(cd "$(dirname "${BASH_SOURCE[0]}")/xatlas_yardstick" && pwd)
work=$build/unwrap_compare
if [[ ! -x $bench_program ]]; then
    echo "$bench_program is missing: build the bench_real_unwrap target first" >&2
    exit 1
fi
if [[ ! -d $yardstick/node_modules/xatlasjs ]]; then
    echo "xatlasjs is not installed: run 'npm ci' in $yardstick first" >&2
    exit 1
fi

rm -rf "$work"
mkdir -p "$work"
"$bench_program" --dump-meshes "$work"
for mesh in "$work"/*.mesh; do
    # A mesh xatlasjs cannot take leaves no atlas; its row then shows dashes.
    node "$yardstick/unwrap.mjs" "$mesh" "${mesh%.mesh}.xatlas" || true
done
"$bench_program" --xatlas "$work" >"$work/compare.log"
echo "full reports: $work/compare.log"
# The table is everything after the last benchmark line.
sed -n '/^ *| *ours/,$p' "$work/compare.log"
