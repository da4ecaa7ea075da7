#!/usr/bin/env bash
# One entry point for a fresh machine: installs what the build needs, builds, then plays or tests.
#
#   bash scripts/run.sh play [corvale play options]   build, then play the bundled sample
#   bash scripts/run.sh test                          build with warnings as errors, run the test suite
#   bash scripts/run.sh sanitize                      the test suite under AddressSanitizer and UBSan
#   bash scripts/run.sh bench                         build and run the benchmarks
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)
packages=(cmake g++ make pkg-config libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev libglm-dev libcli11-dev
    libstb-dev fonts-dejavu-core libegl-dev libgles-dev libgl1-mesa-dri libsdl2-dev libsndfile1-dev
    libcurl4-openssl-dev libcpp-httplib-dev libavformat-dev libavcodec-dev libswscale-dev libavutil-dev)
# Every back end on: pictures, a window, sound, analytics over HTTP, video. The run time builds without
# them when these are turned OFF.
backends=(-DCORVALE_WITH_GL=ON -DCORVALE_WITH_SDL=ON -DCORVALE_WITH_SOUND=ON -DCORVALE_WITH_HTTP=ON -DCORVALE_WITH_VIDEO=ON)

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
    cmake -S "$here" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${backends[@]}" "$@" >/dev/null
    cmake --build "$dir" -j"$jobs"
}

command=${1:-play}
[ $# -gt 0 ] && shift
install_packages
case "$command" in
play)
    build "$here/build" -DCORVALE_BUILD_TESTS=OFF -DCORVALE_BUILD_BENCHMARKS=OFF
    # The sample is driven by gaze: without options a simulated user plays it.
    if [ $# -eq 0 ]; then set -- --autopilot; fi
    "$here/build/tools/corvale" play "$@"
    ;;
test)
    # The suite builds without debug information: on small machines the
    # compile time is most of the run. Developers' own builds keep the default RelWithDebInfo.
    build "$here/build-test" -DCORVALE_WERROR=ON -DCORVALE_BUILD_BENCHMARKS=ON -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_CXX_FLAGS_RELEASE=-O2
    ctest --test-dir "$here/build-test" -j"$jobs" --output-on-failure
    ;;
sanitize)
    # Line tables only: enough for the sanitizers' stack traces.
    build "$here/build-sanitize" -DCORVALE_WERROR=ON -DCORVALE_SANITIZE=ON -DCORVALE_BUILD_BENCHMARKS=OFF \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -g1"
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        ctest --test-dir "$here/build-sanitize" -j"$jobs" --output-on-failure
    ;;
bench)
    build "$here/build-bench" -DCORVALE_BUILD_TESTS=OFF -DCMAKE_BUILD_TYPE=Release
    for program in "$here"/build-bench/bench/*_bench; do "$program"; done
    ;;
*)
    echo "usage: bash scripts/run.sh play|test|sanitize|bench" >&2
    exit 2
    ;;
esac
