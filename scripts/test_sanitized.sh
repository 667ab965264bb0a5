#!/usr/bin/env bash
# Builds the core and every unit test program with AddressSanitizer and UBSan in their own build
# folder and runs them. The end-to-end tests (test_e2e, e2e_*, xvfb_* and browser_*) are left
# out: they need the editor and the tools built a second time and drive a real display.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/step-times.sh

step "sanitized: install packages" scripts/install-deps.sh
source scripts/compiler-cache.sh
build_dir=${SANITIZE_BUILD_DIR:-build-sanitize}
step "sanitized: configure" cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DLUMAREN_SANITIZE=ON -DLUMAREN_WERROR=ON "${compiler_cache_options[@]}"
targets=()
# Every folder of C++ tests is one test program; the others hold node tools and scripts.
for dir in tests/*/; do
    name=$(basename "$dir")
    case "$name" in support | e2e) continue ;; esac
    compgen -G "$dir*.cpp" >/dev/null || continue
    targets+=("test_$name")
done
step "sanitized: build" cmake --build "$build_dir" -j"$(nproc)" --target "${targets[@]}"
# A leak or a finding fails the run; stack traces name our source lines.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
step "sanitized: tests" ctest --test-dir "$build_dir" --output-on-failure -j"$(nproc)" \
    -E '^(test_e2e_NOT_BUILT|e2e_.*|xvfb_.*|browser_.*)$'
