#!/usr/bin/env bash
# Builds the fuzz targets with clang, writes their seed corpora with our own writers and runs
# the targets side by side for SECONDS (default 60) on at most FUZZ_JOBS cores (default 6).
# Usage: fuzz/run.sh [SECONDS [TARGET...]]
# Each target runs on one core, the level fuzzer on two (libFuzzer's fork mode: its runs read
# a few dozen files each); without TARGETs the raw image and bake settings fuzzers, whose runs
# take microseconds, share a core for SECONDS / 2 each. A target waits while its cores are not
# free. Findings land in BUILD/findings/<target>/, the corpora grow in BUILD/corpus/<target>/
# and each target's output is BUILD/<target>.log. Ends with a line per target (runs, runs a
# second, peak memory, findings of this run) and fails when any target failed or found
# something; a unit that merely ran long (libFuzzer's slow-unit-*) is listed, not a failure.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
# A slot is what takes its cores at once: one target, or targets that run one after another.
if [ $# -gt 0 ]; then
    slots=("$@")
else
    slots=(level_fuzzer light_file_fuzzer import_fuzzer bmp_fuzzer
        "raw_image_fuzzer bake_settings_fuzzer")
fi
read -r -a targets <<<"${slots[*]}"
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

workers_of() {
    case "$1" in
    level_fuzzer) echo $((jobs < 2 ? 1 : 2)) ;;
    *) echo 1 ;;
    esac
}

# Runs one target for $2 seconds on $3 workers. Leaves in BUILD/<target>.status its exit status
# and in BUILD/<target>.rss the peak memory (kB) of it and its workers.
run_target() {
    local target=$1 time=$2 workers=$3
    local findings="$build_dir/findings/$target"
    mkdir -p "$build_dir/corpus/$target" "$findings"
    local fork=()
    [ "$workers" -gt 1 ] && fork=(-fork="$workers")
    local status=0
    # A 256 MiB allocation from a small input is a finding too.
    /usr/bin/time -f %M -o "$build_dir/$target.rss" \
        "$build_dir/fuzz/$target" "$build_dir/corpus/$target" "$seeds/$(corpus_of "$target")" \
        "${fork[@]}" -max_total_time="$time" -max_len="$(max_len_of "$target")" \
        -rss_limit_mb=2048 -malloc_limit_mb=256 -artifact_prefix="$findings/" \
        -print_final_stats=1 >"$build_dir/$target.log" 2>&1 || status=$?
    echo "$status" >"$build_dir/$target.status"
    echo "$time" >"$build_dir/$target.seconds"
}

# Runs the targets of a slot one after another, sharing its time.
run_slot() {
    local workers=$1
    shift
    local target
    for target in "$@"; do run_target "$target" $((seconds / $#)) "$workers"; done
}

started="$build_dir/fuzz-started"
touch "$started"
echo "== ${#targets[@]} targets for $seconds s on $jobs cores"
declare -A cores_of_job
used=0
for slot in "${slots[@]}"; do
    read -r -a slot_targets <<<"$slot"
    need=$(workers_of "${slot_targets[0]}")
    while [ $((used + need)) -gt "$jobs" ]; do
        wait -n || true
        for pid in "${!cores_of_job[@]}"; do
            kill -0 "$pid" 2>/dev/null && continue
            used=$((used - cores_of_job[$pid]))
            unset "cores_of_job[$pid]"
        done
    done
    run_slot "$need" "${slot_targets[@]}" &
    cores_of_job[$!]=$need
    used=$((used + need))
done
wait

# The executed runs: libFuzzer's final count, or in fork mode its last status line's.
runs_of() {
    local runs
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$1" | tail -1)
    [ -n "$runs" ] || runs=$(sed -n 's/^#\([0-9]*\): .*/\1/p' "$1" | tail -1)
    echo "${runs:-0}"
}
failed=0
for target in "${targets[@]}"; do
    log="$build_dir/$target.log"
    status=$(cat "$build_dir/$target.status")
    runs=$(runs_of "$log")
    time=$(cat "$build_dir/$target.seconds")
    new_files() { find "$build_dir/findings/$target" -type f -newer "$started" "$@" | wc -l; }
    found=$(new_files ! -name 'slow-unit-*')
    printf '%-22s %10s runs in %4s s %8s/s  peak %5s MB  %s finding(s), %s slow  exit %s\n' \
        "$target" "$runs" "$time" $((runs / (time > 0 ? time : 1))) \
        $(($(tail -1 "$build_dir/$target.rss") / 1024)) "$found" \
        "$(new_files -name 'slow-unit-*')" "$status"
    if [ "$status" != 0 ] || [ "$found" != 0 ]; then
        failed=1
        grep -E '^==[0-9]+==ERROR|^SUMMARY|Test unit written' "$log" | sed 's/^/    /' || true
    fi
done
exit $failed
