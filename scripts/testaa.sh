#!/usr/bin/env bash
# make test: every build and every test, stage by stage - the native test build with its tests, the scenario
# runner's language against the shared conformance check, the fuzz targets on fixed inputs, the Windows build,
# the players' build of make play and the web page, and last the Windows build's tests under Wine beside the
# page's tests in Chromium. Prints the time of each stage, also when one fails.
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

# rinnakkain NAME COMMAND NAME COMMAND: two stages side by side, each COMMAND one string for bash. Each one's output
# goes to a file of its own and is shown whole when both have ended, the first one's first; the run ends if either
# failed.
rinnakkain() {
    local kansio a tila=0 i
    kansio=$(mktemp -d)
    a=$SECONDS
    bash -euo pipefail -c "$2" >"$kansio/1" 2>&1 &
    local eka=$!
    bash -euo pipefail -c "$4" >"$kansio/2" 2>&1 &
    local toka=$!
    local tilat=(0 0)
    wait "$eka" || tilat[0]=$?
    local eka_aika=$((SECONDS - a))
    wait "$toka" || tilat[1]=$?
    local toka_aika=$((SECONDS - a))
    local nimet=("$1" "$3") ajat_nyt=("$eka_aika" "$toka_aika")
    for i in 0 1; do
        echo "== ${nimet[i]}"
        cat "$kansio/$((i + 1))"
        local merkki=
        ((tilat[i] == 0)) || { merkki="   failed (${tilat[i]})"; tila=${tilat[i]}; }
        ajat+=("$(printf '%-34s %4d s%s' "${nimet[i]}" "${ajat_nyt[i]}" "$merkki")")
    done
    rm -rf "$kansio"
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
vaihe "play: configure" cmake --preset play
vaihe "play: build" cmake --build --preset play
vaihe "web: configure" cmake --preset web
vaihe "web: build" cmake --build --preset web
# Both play whole games on the real clock and wait on their windows and pages most of the time, so together they
# take little longer than either alone. The page's figures of speed come out less steady beside Wine; make bench
# gives them alone. The page's tests compare its mazes with the native test build's scenario runner.
rinnakkain "mingw-x64: tests under Wine" "ctest --preset mingw-x64" \
    "web: tests in Chromium" "tests/web/aja.sh build/web/sivu build/native-asan"
echo "== make test passed in $((SECONDS - alku)) s"
