#!/usr/bin/env bash
# The project's two commands (and a few more for developers):
#   ./build.sh demo    set up, build and run examples/demo, writing to out/
#   ./build.sh test    set up, build and run the test suite, then again under
#                      AddressSanitizer and UndefinedBehaviorSanitizer
#   ./build.sh bench   set up, build and run every benchmark
#   ./build.sh build   set up and build only
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(cmake ninja-build g++ clang libclang-rt-14-dev pkg-config
          libgtest-dev libgmock-dev libbenchmark-dev)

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

case "${1:-}" in
    demo)
        install_packages
        build default
        mkdir -p out
        for cp in 850 437; do
            TESSERA_CODEPAGE=$cp TESSERA_PROFILE_DIR=${TESSERA_PROFILE_DIR:-$PWD/out/profile} \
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
    *)
        echo "usage: $0 demo|test|bench|build" >&2
        exit 2
        ;;
esac
