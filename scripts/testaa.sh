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
# kirjaa NAME SECONDS STATUS: a stage's row in the table of times, a failed one marked.
kirjaa() {
    local merkki=
    (($3 == 0)) || merkki="   failed ($3)"
    ajat+=("$(printf '%-34s %4d s%s' "$1" "$2" "$merkki")")
}

# vaihe NAME COMMAND...: one stage, timed; a failed one is marked in the table and ends the run.
vaihe() {
    echo "== $1"
    local a=$SECONDS tila=0
    "${@:2}" || tila=$?
    kirjaa "$1" $((SECONDS - a)) "$tila"
    return "$tila"
}

# rinnakkain NAME COMMAND NAME COMMAND: two stages side by side, each COMMAND one string for bash. Each one's output
# goes to a file of its own and is shown whole when both have ended, the first one's first; the run ends if either
# failed.
rinnakkain() {
    local kansio a=$SECONDS tila=0 i
    local nimet=("$1" "$3") komennot=("$2" "$4") pidit=() tilat=(0 0) kestot=()
    kansio=$(mktemp -d)
    for i in 0 1; do
        bash -euo pipefail -c "${komennot[i]}" >"$kansio/$i" 2>&1 &
        pidit+=("$!")
    done
    for i in 0 1; do
        wait "${pidit[i]}" || tilat[i]=$?
        kestot+=($((SECONDS - a)))
    done
    for i in 0 1; do
        echo "== ${nimet[i]}"
        cat "$kansio/$i"
        kirjaa "${nimet[i]}" "${kestot[i]}" "${tilat[i]}"
        ((tilat[i] == 0)) || tila=${tilat[i]}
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
# The web build's layers, by the same probes as the native build's: compiles that must fail, no browser needed.
vaihe "web: layers" ctest --preset web
# Both play whole games on the real clock and wait on their windows and pages most of the time, so together they
# take little longer than either alone. The page's figures of speed come out less steady beside Wine; make bench
# gives them alone. The page's tests compare its mazes with the native test build's scenario runner.
rinnakkain "mingw-x64: tests under Wine" "ctest --preset mingw-x64" \
    "web: tests in Chromium" "tests/web/aja.sh build/web/sivu build/native-asan"
echo "== make test passed in $((SECONDS - alku)) s"
