#!/usr/bin/env bash
# How long build.sh's fuzz run gives each target, from TESSERA_FUZZ_SECONDS:
# run_fuzzers is taken from the script given and runs a stand-in target that
# records the time limit it was handed.
set -u
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/build/fuzz/fuzz"
cat >"$work/build/fuzz/fuzz/fuzz_probe" <<'PROBE'
#!/bin/sh
for arg; do
    case $arg in -max_total_time=*) echo "${arg#*=}" >>"$PROBE_LOG" ;; esac
done
PROBE
chmod +x "$work/build/fuzz/fuzz/fuzz_probe"
source <(sed -n '/^run_fuzzers() {/,/^}/p' "$script")

failures=0
# check <setting or "unset"> <seconds expected> <whether a warning is expected>
check() {
    local setting=$1 expected=$2 warns=$3
    : >"$work/limits"
    (
        set -euo pipefail
        cd "$work"
        if [ "$setting" = unset ]; then unset TESSERA_FUZZ_SECONDS; else export TESSERA_FUZZ_SECONDS=$setting; fi
        PROBE_LOG=$work/limits run_fuzzers >/dev/null 2>"$work/stderr"
    )
    local got warned=no
    got=$(head -n 1 "$work/limits")
    grep -q "TESSERA_FUZZ_SECONDS" "$work/stderr" && warned=yes
    if [ "$got" != "$expected" ] || [ "$warned" != "$warns" ]; then
        echo "TESSERA_FUZZ_SECONDS=$setting: limit '$got' (expected $expected), warning $warned (expected $warns)"
        failures=$((failures + 1))
    fi
}

check unset 60 no
check "" 60 no
check 30 30 no
check 007 7 no
check 1 1 no
for bad in abc 0 000 -5 1.5 10s " 10" 9999999999; do
    check "$bad" 60 yes
done
exit $((failures > 0))
