#!/usr/bin/env bash
# Builds the fuzz targets with clang, writes their seed corpora with our own writers and runs
# the targets side by side, each on one core for SECONDS (default 60), at most FUZZ_JOBS
# (default 6) at a time. Usage: fuzz/run.sh [SECONDS [TARGET...]]
# Findings land in BUILD/findings/<target>/, the corpora grow in BUILD/corpus/<target>/ and each
# target's output is BUILD/<target>.log. Ends with a line per target (runs, runs a second, peak
# memory, findings of this run) and fails when any target failed or found something; a unit
# that merely ran long (libFuzzer's slow-unit-*) is listed, not a failure.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(level_fuzzer light_file_fuzzer bmp_fuzzer raw_image_fuzzer import_fuzzer
    bake_settings_fuzzer)
jobs=${FUZZ_JOBS:-6}
build_dir=${FUZZ_BUILD_DIR:-build-fuzz}
mkdir -p "$build_dir"
# Absolute: the targets change their working directory before libFuzzer reads the corpora.
build_dir=$(realpath "$build_dir")

source scripts/compiler-cache.sh
CC=clang-14 CXX=clang++-14 cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DLUMAREN_FUZZ=ON "${compiler_cache_options[@]}" >/dev/null
cmake --build "$build_dir" -j"$jobs" --target lumaren-fuzz-seeds "${targets[@]}"
seeds="$build_dir/seeds"
rm -rf "$seeds"
"$build_dir/fuzz/lumaren-fuzz-seeds" "$seeds"

# The system's assimp leaks on some broken files; that is its own affair. Leaks anywhere else,
# ours above all, still fail the run.
export LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan.supp:print_suppressions=0"

corpus_of() {
    case "$1" in
    level_fuzzer) echo level ;;
    light_file_fuzzer) echo light ;;
    bmp_fuzzer) echo bmp ;;
    raw_image_fuzzer) echo raw ;;
    import_fuzzer) echo obj ;;
    bake_settings_fuzzer) echo bake ;;
    esac
}
# Long enough for the seeds and for headers with a little pixel data behind them.
max_len_of() {
    case "$1" in
    level_fuzzer) echo 65536 ;;
    light_file_fuzzer | bake_settings_fuzzer) echo 4096 ;;
    import_fuzzer) echo 8192 ;;
    *) echo 16384 ;;
    esac
}

# Runs one target and leaves its exit status in BUILD/<target>.status.
run_target() {
    local target=$1
    local findings="$build_dir/findings/$target"
    mkdir -p "$build_dir/corpus/$target" "$findings"
    local status=0
    # A 256 MiB allocation from a small input is a finding too.
    "$build_dir/fuzz/$target" "$build_dir/corpus/$target" "$seeds/$(corpus_of "$target")" \
        -max_total_time="$seconds" -max_len="$(max_len_of "$target")" -rss_limit_mb=2048 \
        -malloc_limit_mb=256 -artifact_prefix="$findings/" -print_final_stats=1 \
        >"$build_dir/$target.log" 2>&1 || status=$?
    echo "$status" >"$build_dir/$target.status"
}

started="$build_dir/fuzz-started"
touch "$started"
echo "== ${#targets[@]} targets, $seconds s each, $jobs at a time"
for target in "${targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
    run_target "$target" &
done
wait

stat_of() { sed -n "s/^stat::$1: *//p" "$2" | tail -1; }
failed=0
for target in "${targets[@]}"; do
    log="$build_dir/$target.log"
    status=$(cat "$build_dir/$target.status")
    new_files() { find "$build_dir/findings/$target" -type f -newer "$started" "$@" | wc -l; }
    found=$(new_files ! -name 'slow-unit-*')
    printf '%-22s %10s runs %8s/s  peak %5s MB  %s finding(s), %s slow  exit %s\n' "$target" \
        "$(stat_of number_of_executed_units "$log")" "$(stat_of average_exec_per_sec "$log")" \
        "$(stat_of peak_rss_mb "$log")" "$found" "$(new_files -name 'slow-unit-*')" "$status"
    if [ "$status" != 0 ] || [ "$found" != 0 ]; then
        failed=1
        grep -E '^==[0-9]+==ERROR|^SUMMARY|Test unit written' "$log" | sed 's/^/    /' || true
    fi
done
exit $failed
