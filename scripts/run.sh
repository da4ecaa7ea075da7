#!/usr/bin/env bash
# One entry point for a fresh machine: installs what the build needs, builds, then plays or tests.
#
#   bash scripts/run.sh play [corvale play options]   build, then play the bundled sample
#   bash scripts/run.sh test                          build with warnings as errors, run the test suite
#   bash scripts/run.sh sanitize                      the test suite under AddressSanitizer and UBSan
#   bash scripts/run.sh bench                         build and run the benchmarks
#   bash scripts/run.sh fuzz [SECONDS]                the sanitized build's fuzz targets, each run for SECONDS
#                                                     (default 60), then replay tests/fuzz/regressions/
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)
packages=(cmake g++ make pkg-config libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev libglm-dev libcli11-dev
    libstb-dev clang libclang-rt-14-dev fonts-dejavu-core libegl-dev libgles-dev libgl1-mesa-dri libsdl2-dev libsndfile1-dev
    libcurl4-openssl-dev libcpp-httplib-dev libavformat-dev libavcodec-dev libswscale-dev libavutil-dev)
fuzz_targets=(AssetFile TemplateFile SceneFile IndexFile ProjectSettings StoredSettings GazeScript CompositeFormat)
# Every back end on: pictures, a window, sound, analytics over HTTP, video. The run time builds without
# them when these are turned OFF.
backends=(-DCORVALE_WITH_GL=ON -DCORVALE_WITH_GUI=ON -DCORVALE_WITH_SDL=ON -DCORVALE_WITH_SOUND=ON -DCORVALE_WITH_HTTP=ON -DCORVALE_WITH_VIDEO=ON)

install_packages() {
    local missing=()
    for package in "${packages[@]}"; do
        dpkg -s "$package" >/dev/null 2>&1 || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
}

build() { # build <dir> <cmake options...>
    local dir=$1
    shift
    # Unity builds of whole targets: on a small machine header parsing is most of the compile time.
    cmake -S "$here" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=0 \
        "${backends[@]}" "$@" >/dev/null
    cmake --build "$dir" -j"$jobs"
}

# One clang build serves the sanitized suite and the fuzz targets: every library and program carries
# the address and undefined-behaviour sanitizers and the fuzzer's coverage. Line tables only: enough
# for the sanitizers' stack traces. -O1 keeps the build cheap while inlining enough for the suite to
# run quickly.
sanitized_build() {
    CC=clang CXX=clang++ build "$here/build-sanitize" -DCORVALE_WERROR=ON -DCORVALE_SANITIZE=ON -DCORVALE_FUZZ=ON \
        -DCORVALE_BUILD_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O1 -g1"
}

# The seed inputs of a fuzz target: the project's own files of that format, and its kept seeds.
fuzz_seeds() {
    local data=("$here/tests/data" "$here/examples/sample")
    case "$1" in
    AssetFile) find "${data[@]}" -name '*.asset' ;;
    TemplateFile) find "${data[@]}" -name '*.template' ;;
    SceneFile) find "${data[@]}" -name '*.scene' ;;
    IndexFile) find "${data[@]}" -name 'Index.asset' ;;
    ProjectSettings) find "${data[@]}" -name 'project.json' ;;
    GazeScript) find "$here/tests/data/cli-gaze" -maxdepth 1 -name '*.json' ! -name project.json ;;
    esac
    [ -d "$here/tests/fuzz/seeds/$1" ] && find "$here/tests/fuzz/seeds/$1" -type f
    return 0
}

fuzz() { # fuzz <seconds per target>
    local seconds=$1 dir="$here/build-sanitize" failed=0
    sanitized_build
    export ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    for target in "${fuzz_targets[@]}"; do
        local program="$dir/tests/fuzz/fuzz_$target" corpus="$dir/corpus/$target" artifacts="$dir/artifacts/$target/"
        mkdir -p "$corpus" "$artifacts"
        while IFS= read -r seed; do
            cp "$seed" "$corpus/$(sha1sum "$seed" | cut -c1-40)"
        done < <(fuzz_seeds "$target")
        echo "fuzz: $target for ${seconds}s"
        "$program" -max_total_time="$seconds" -timeout=10 -dict="$here/tests/fuzz/dictionaries/$target.dict" \
            -artifact_prefix="$artifacts" -print_final_stats=1 "$corpus" 2>"$dir/$target.log" || {
            failed=1
            tail -40 "$dir/$target.log"
            echo "fuzz: $target failed; keep the input from $artifacts in tests/fuzz/regressions/$target/" >&2
        }
        grep -E "^(#[0-9]+.*DONE|stat::number_of_executed_units)" "$dir/$target.log" || true
        # Every input that ever failed stays a test.
        local kept="$here/tests/fuzz/regressions/$target"
        if [ -d "$kept" ] && [ -n "$(ls -A "$kept")" ]; then
            "$program" -runs=1 "$kept"/* >"$dir/$target.replay.log" 2>&1 || {
                failed=1
                tail -40 "$dir/$target.replay.log"
                echo "fuzz: $target fails again on a kept input in $kept" >&2
            }
        fi
    done
    return $failed
}

command=${1:-play}
[ $# -gt 0 ] && shift
install_packages
case "$command" in
play)
    build "$here/build" -DCORVALE_BUILD_TESTS=OFF -DCORVALE_BUILD_BENCHMARKS=OFF
    # The sample is driven by gaze: without options a simulated user plays it.
    if [ $# -eq 0 ]; then set -- --autopilot; fi
    "$here/build/bin/corvale" play "$@"
    ;;
test)
    # The suite builds without debug information and at -O1: on small machines the compile time is
    # most of the run. Developers' own builds keep the default RelWithDebInfo.
    build "$here/build-test" -DCORVALE_WERROR=ON -DCORVALE_BUILD_BENCHMARKS=ON -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_CXX_FLAGS_RELEASE=-O1
    ctest --test-dir "$here/build-test" -j"$jobs" --output-on-failure
    ;;
sanitize)
    sanitized_build
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        ctest --test-dir "$here/build-sanitize" -j"$jobs" --output-on-failure
    ;;
bench)
    build "$here/build-bench" -DCORVALE_BUILD_TESTS=OFF -DCMAKE_BUILD_TYPE=Release
    for program in "$here"/build-bench/bench/*_bench; do "$program"; done
    ;;
fuzz)
    fuzz "${1:-60}"
    ;;
*)
    echo "usage: bash scripts/run.sh play|test|sanitize|bench|fuzz [SECONDS]" >&2
    exit 2
    ;;
esac
