#!/usr/bin/env bash
# Builds the editor and starts it on the demo level, generating the demo folder when it is
# missing. Without a display it bakes the demo's lightmaps and a preview picture instead.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
source scripts/compiler-cache.sh
build_dir=${BUILD_DIR:-build}
demo_dir=${DEMO_DIR:-$build_dir/demo}
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${compiler_cache_options[@]}"
cmake --build "$build_dir" -j"$(nproc)" --target lumaren lumaren-mkdemo lumaren-bake

if [ ! -f "$demo_dir/data/demo.kq" ]; then
    "$build_dir/tools/lumaren-mkdemo" "$demo_dir"
fi
build_dir=$(realpath "$build_dir")
cd "$demo_dir"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display (neither DISPLAY nor WAYLAND_DISPLAY is set): baking the demo headless instead of opening the editor."
    "$build_dir/tools/bake/lumaren-bake" --preview preview.bmp
    echo "Lightmaps: $(pwd)/data/lightmap*.bmp"
    echo "Preview:   $(pwd)/preview.bmp"
    exit 0
fi
exec "$build_dir/lumaren"
