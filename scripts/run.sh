#!/usr/bin/env bash
# Builds the editor and starts it on the demo level.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
build_dir=${BUILD_DIR:-build}
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build_dir" -j"$(nproc)"
if [ ! -x "$build_dir/lumaren" ]; then
    echo "The core libraries and tests are built, but the editor window does not exist yet." >&2
    exit 1
fi
