#!/usr/bin/env bash
# The project's two commands (and a few more for developers):
#   ./build.sh demo    set up, build and run examples/demo, writing to out/
#   ./build.sh test    set up, build and run the test suite, then again under
#                      AddressSanitizer and UndefinedBehaviorSanitizer
#   ./build.sh bench   set up, build and run every benchmark
#   ./build.sh build   set up and build only
#   ./build.sh format  format every C and C++ source with clang-format
#   ./build.sh tsan    set up, build and run the test suite under ThreadSanitizer
#   ./build.sh fuzz    set up, build the fuzz targets (clang, libFuzzer) and run
#                      each for TESSERA_FUZZ_SECONDS (default 60), keeping the
#                      minimized corpus in fuzz/corpus/<target>/ and crashes in
#                      fuzz/crashes/<target>/
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(cmake ninja-build g++ clang libclang-rt-14-dev pkg-config
          libgtest-dev libgmock-dev libbenchmark-dev
          libcairo2-dev libpixman-1-dev libfontconfig-dev libfreetype-dev fonts-dejavu-core
          fonts-liberation2 fonts-opensymbol
          clang-format)

JOBS=$(nproc 2>/dev/null || echo 2)

install_packages() {
    local missing=()
    for p in "${PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local apt=(apt-get)
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1; then
            apt=(sudo apt-get)
        else
            echo "Missing packages. Run as root: apt-get update && apt-get install -y ${missing[*]}" >&2
            exit 1
        fi
    fi
    DEBIAN_FRONTEND=noninteractive "${apt[@]}" update -q
    DEBIAN_FRONTEND=noninteractive "${apt[@]}" install -y -q --no-install-recommends "${missing[@]}"
}

build() {
    local preset=$1
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$JOBS"
}

run_tests() {
    local preset=$1
    ctest --preset "$preset" -j "$JOBS"
}

# Runs every fuzz target of the fuzz preset for a bounded time; fails when
# one of them found a crash.
run_fuzzers() {
    local seconds=${TESSERA_FUZZ_SECONDS:-60} failed=0
    # libFuzzer takes a limit it cannot read as none at all.
    if [[ $seconds =~ ^0*[1-9][0-9]{0,8}$ ]]; then
        seconds=$((10#$seconds))
    else
        echo "warning: TESSERA_FUZZ_SECONDS='$seconds' is not a whole number of seconds" \
            "from 1 to 999999999; using 60" >&2
        seconds=60
    fi
    for program in build/fuzz/fuzz/fuzz_*; do
        [ -x "$program" ] || continue
        local target=${program##*/fuzz_}
        local corpus=fuzz/corpus/$target crashes=fuzz/crashes/$target
        local found minimized
        mkdir -p "$corpus" "$crashes"
        found=$(mktemp -d) minimized=$(mktemp -d)
        echo "== fuzz_$target for ${seconds}s"
        "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
            -dict=fuzz/parsers.dict -artifact_prefix="$crashes/" -print_final_stats=1 \
            "$found" "$corpus" || failed=1
        # Keep only the inputs that add coverage, old and new together.
        if "$program" -merge=1 "$minimized" "$corpus" "$found" >/dev/null 2>&1; then
            find "$corpus" -type f -delete
            cp -r "$minimized"/. "$corpus"/
        fi
        rm -rf "$found" "$minimized"
    done
    [ "$failed" -eq 0 ] || { echo "fuzzing found crashes: see fuzz/crashes/" >&2; exit 1; }
}

case "${1:-}" in
    demo)
        install_packages
        build default
        mkdir -p out
        # Germany on code page 850, then the United States on 437, each with
        # profiles of its own under out/.
        for setting in 49:850 1:437; do
            country=${setting%:*} codepage=${setting#*:}
            TESSERA_COUNTRY=$country TESSERA_CODEPAGE=$codepage \
                TESSERA_PROFILE_DIR=$PWD/out/profile-$country \
                ./build/default/examples/demo out examples/demo
        done
        ;;
    test)
        install_packages
        build default
        run_tests default
        build sanitize
        run_tests sanitize
        ;;
    bench)
        install_packages
        build default
        for b in build/default/bench/bench_*; do
            [ -x "$b" ] && "$b"
        done
        ;;
    build)
        install_packages
        build default
        ;;
    format)
        install_packages
        git ls-files -z '*.c' '*.cpp' '*.h' | xargs -0 clang-format -i --style=file
        ;;
    tsan)
        install_packages
        build tsan
        run_tests tsan
        ;;
    fuzz)
        install_packages
        build fuzz
        run_fuzzers
        ;;
    *)
        echo "usage: $0 demo|test|bench|build|format|tsan|fuzz" >&2
        exit 2
        ;;
esac
