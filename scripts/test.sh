#!/usr/bin/env bash
# Installs what is missing, configures, builds and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/step-times.sh

step "install packages" scripts/install-deps.sh
# Test folders with a package-lock.json hold node tools the tests run (the glTF validator).
for lock in tests/*/package-lock.json; do
    [ -e "$lock" ] || continue
    step "npm ci $(dirname "$lock")" npm --prefix "$(dirname "$lock")" ci --no-audit --no-fund
done
source scripts/compiler-cache.sh
build_dir=${BUILD_DIR:-build}
step "configure" cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMAREN_WERROR=ON \
    "${compiler_cache_options[@]}"
step "build" cmake --build "$build_dir" -j"$(nproc)"
step "tests" ctest --test-dir "$build_dir" --output-on-failure -j"$(nproc)"
