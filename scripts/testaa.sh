#!/usr/bin/env bash
# make test: every build and every test, stage by stage - the native test build with its tests, the scenario
# runner's language against the shared conformance check, the fuzz targets on fixed inputs, the Windows build
# with its tests under Wine, the players' build of make play, and last the web page with its tests in
# Chromium. Prints the time of each stage, also when one fails.
set -euo pipefail
cd "$(dirname "$0")/.."

# The shared tool that checks the scenario runner's script language (present on the developers' machines and in CI).
yhdenmukaisuus=$PWD/../shared/tools/runner-conformance

alku=$SECONDS
ajat=()
trap 'printf "%s\n" "== time per stage" "${ajat[@]}"' EXIT
# vaihe NAME COMMAND...: one stage, timed; a failed one is marked in the table and ends the run.
vaihe() {
    echo "== $1"
    local a=$SECONDS tila=0 merkki=
    "${@:2}" || tila=$?
    ((tila == 0)) || merkki="   failed ($tila)"
    ajat+=("$(printf '%-34s %4d s%s' "$1" $((SECONDS - a)) "$merkki")")
    return "$tila"
}

kieli() {
    if [[ -x $yhdenmukaisuus ]]; then
        "$yhdenmukaisuus" build/native-asan/tools/headless/rimputin-headless build/native-asan/kuvat
    else
        echo "(no $yhdenmukaisuus here; skipped)"
    fi
}

vaihe "native-asan: configure" cmake --preset native-asan
vaihe "native-asan: build" cmake --build --preset native-asan
vaihe "native-asan: tests" ctest --preset native-asan
vaihe "scenario runner's language" kieli
vaihe "fuzz: configure" cmake --preset fuzz
vaihe "fuzz: build" cmake --build --preset fuzz
vaihe "fuzz: runs" scripts/sumuta.sh
# The Windows build takes its pictures from the native test build (the mingw-x64 preset says where).
vaihe "mingw-x64: configure" cmake --preset mingw-x64
vaihe "mingw-x64: build" cmake --build --preset mingw-x64
vaihe "mingw-x64: tests under Wine" ctest --preset mingw-x64
vaihe "play: configure" cmake --preset play
vaihe "play: build" cmake --build --preset play
# The page's tests compare its mazes with the native test build's scenario runner.
vaihe "web: configure" cmake --preset web
vaihe "web: build" cmake --build --preset web
vaihe "web: tests in Chromium" tests/web/aja.sh build/web/sivu build/native-asan
echo "== make test passed in $((SECONDS - alku)) s"
