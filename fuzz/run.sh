#!/usr/bin/env bash
# Builds the fuzz targets with clang, writes their seed corpora with our own writers and runs
# the targets side by side for SECONDS (default 60) on at most FUZZ_JOBS cores (default 7).
# Usage: fuzz/run.sh [SECONDS [TARGET...]]
# Each target runs on one core, the level fuzzer on two (two libFuzzer workers sharing its
# corpus: its runs read a few dozen files each); without TARGETs the raw image and bake settings
# fuzzers, whose runs take microseconds, share a core for SECONDS / 2 each, and so do the start
# view and Quake 3 map fuzzers. A target waits while
# its cores are not free. Findings land in BUILD/findings/<target>/, the corpora grow in
# BUILD/corpus/<target>/ and each target's output is BUILD/<target>.log (a worker's in
# BUILD/<target>.workers/fuzz-N.log). Ends with a line per target (runs, runs a second, peak
# memory of its workers together, cores, findings of this run) and fails when any target failed
# or found something; a unit that merely ran long (libFuzzer's slow-unit-*) is listed, not a
# failure.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
# A slot is what takes its cores at once: one target, or targets that run one after another.
if [ $# -gt 0 ]; then
    slots=("$@")
else
    slots=(level_fuzzer light_file_fuzzer import_fuzzer bmp_fuzzer
        "raw_image_fuzzer bake_settings_fuzzer" "view_file_fuzzer quake3_map_fuzzer")
fi
read -r -a targets <<<"${slots[*]}"
jobs=${FUZZ_JOBS:-7}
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

# The largest single allocation that is not a finding. The import may take what the plain
# build's read budget allows a file of max_len bytes (1 GiB and 64 bytes a byte; its operator new
# refuses more); elsewhere 256 MiB from an input this small is a finding.
malloc_limit_of() {
    case "$1" in
    import_fuzzer) echo $((1024 + (64 * $(max_len_of "$1") >> 20) + 1)) ;;
    *) echo 256 ;;
    esac
}

workers_of() {
    case "$1" in
    level_fuzzer) echo $((jobs < 2 ? 1 : 2)) ;;
    *) echo 1 ;;
    esac
}

# Runs one target for $2 seconds on $3 workers. Leaves in BUILD/<target>.status its exit status
# and in BUILD/<target>.seconds its time.
run_target() {
    local target=$1 time=$2 workers=$3
    local findings="$build_dir/findings/$target"
    local logs="$build_dir/$target.workers"
    rm -rf "$logs"
    mkdir -p "$build_dir/corpus/$target" "$findings" "$logs"
    local parallel=()
    [ "$workers" -gt 1 ] && parallel=(-jobs="$workers" -workers="$workers")
    local status=0
    # The workers write their fuzz-N.log files into the working folder.
    (cd "$logs" && "$build_dir/fuzz/$target" "$build_dir/corpus/$target" \
        "$seeds/$(corpus_of "$target")" "${parallel[@]}" -max_total_time="$time" \
        -max_len="$(max_len_of "$target")" -rss_limit_mb=2048 \
        -malloc_limit_mb="$(malloc_limit_of "$target")" -artifact_prefix="$findings/" \
        -print_final_stats=1) >"$build_dir/$target.log" 2>&1 ||
        status=$?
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

# The logs of a target's workers; its own when it ran without (with workers its own log repeats
# theirs).
logs_of() {
    local logs=("$build_dir/$1.workers/"fuzz-*.log)
    if [ -e "${logs[0]}" ]; then printf '%s\n' "${logs[@]}"; else echo "$build_dir/$1.log"; fi
}
# A final figure of libFuzzer's (stat::$2), summed over the workers of target $1.
total_of() {
    logs_of "$1" | xargs sed -n "s/^stat::$2: *//p" | awk '{ total += $1 } END { print total + 0 }'
}
failed=0
for target in "${targets[@]}"; do
    status=$(cat "$build_dir/$target.status")
    runs=$(total_of "$target" number_of_executed_units)
    time=$(cat "$build_dir/$target.seconds")
    new_files() { find "$build_dir/findings/$target" -type f -newer "$started" "$@" | wc -l; }
    found=$(new_files ! -name 'slow-unit-*')
    printf '%-22s %10s runs in %4s s %8s/s  peak %5s MB  %s core(s)  %s finding(s), %s slow' \
        "$target" "$runs" "$time" $((runs / (time > 0 ? time : 1))) \
        "$(total_of "$target" peak_rss_mb)" "$(workers_of "$target")" "$found" \
        "$(new_files -name 'slow-unit-*')"
    echo "  exit $status"
    if [ "$status" != 0 ] || [ "$found" != 0 ]; then
        failed=1
        logs_of "$target" | xargs grep -hE '^==[0-9]+==ERROR|^SUMMARY|Test unit written' |
            sed 's/^/    /' || true
    fi
done
exit $failed
