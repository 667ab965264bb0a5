#!/usr/bin/env bash
# Builds the fuzz targets with clang, writes their seed corpora with our own writers and runs
# each target in turn for SECONDS (default 60). Usage: fuzz/run.sh [SECONDS [TARGET...]]
# Findings land in BUILD/findings/<target>/; the corpora grow in BUILD/corpus/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(level_fuzzer light_file_fuzzer bmp_fuzzer raw_image_fuzzer import_fuzzer
    bake_settings_fuzzer view_file_fuzzer quake3_map_fuzzer)
build_dir=${FUZZ_BUILD_DIR:-build-fuzz}
mkdir -p "$build_dir"
# Absolute: the targets change their working directory before libFuzzer reads the corpora.
build_dir=$(realpath "$build_dir")

CC=clang-14 CXX=clang++-14 cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DLUMAREN_FUZZ=ON >/dev/null
cmake --build "$build_dir" -j"$(nproc)" --target lumaren-fuzz-seeds "${targets[@]}"
seeds="$build_dir/seeds"
rm -rf "$seeds"
"$build_dir/fuzz/lumaren-fuzz-seeds" "$seeds"

corpus_of() {
    case "$1" in
    level_fuzzer) echo level ;;
    light_file_fuzzer) echo light ;;
    bmp_fuzzer) echo bmp ;;
    raw_image_fuzzer) echo raw ;;
    import_fuzzer) echo obj ;;
    bake_settings_fuzzer) echo bake ;;
    quake3_map_fuzzer) echo bsp ;;
    view_file_fuzzer) echo view ;;
    esac
}
# Long enough for the seeds and for headers with a little pixel data behind them.
max_len_of() {
    case "$1" in
    level_fuzzer | quake3_map_fuzzer) echo 65536 ;;
    light_file_fuzzer | bake_settings_fuzzer | view_file_fuzzer) echo 4096 ;;
    import_fuzzer) echo 8192 ;;
    *) echo 16384 ;;
    esac
}

status=0
for target in "${targets[@]}"; do
    corpus="$build_dir/corpus/$target"
    findings="$build_dir/findings/$target"
    mkdir -p "$corpus" "$findings"
    echo "== $target: $seconds s"
    # A 256 MiB allocation from a small input is a finding too.
    if ! "$build_dir/fuzz/$target" "$corpus" "$seeds/$(corpus_of "$target")" \
        -max_total_time="$seconds" -max_len="$(max_len_of "$target")" -rss_limit_mb=2048 \
        -malloc_limit_mb=256 -artifact_prefix="$findings/" -print_final_stats=1 \
        >"$build_dir/$target.log" 2>&1; then
        status=1
    fi
    grep -E '^(#[0-9]+[[:space:]]+(INITED|DONE)|stat::number_of_executed_units|stat::peak_rss|==[0-9]+==ERROR|SUMMARY)|Test unit written' \
        "$build_dir/$target.log" || true
done
exit $status
