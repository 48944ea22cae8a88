#!/usr/bin/env bash
# The native program from a command line: --help and --version answer without opening a window, another
# argument is refused, and where there is no display at all the game ends at once with a failure's exit code
# and says why on standard error, instead of running unseen on SDL's offscreen driver.
# Usage: komentorivi.sh PROGRAM VERSION
set -euo pipefail
. "$(dirname "$0")/../../tuki/yhteiset.sh"
ohjelma=$1 versio=$2
# SDL and the X libraries keep some memory to the end of the process.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
tyokansio tmp komentorivi
mkdir -m 700 "$tmp/ajo"

# aja NAME ARGUMENTS...: the program with no display of any kind (no X, no Wayland socket, no driver asked
# for) and no locale but what KIELET holds (VAR=VALUE words), in an empty folder; its output in NAME.out and
# NAME.err, its exit code in KOODI.
KIELET=()
aja() {
    local nimi=$1
    shift
    set +e
    (cd "$tmp" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u LC_ALL -u LC_MESSAGES -u LANG \
        XDG_RUNTIME_DIR="$tmp/ajo" "${KIELET[@]}" timeout -k 5 60 "$ohjelma" "$@") >"$tmp/$nimi.out" \
        2>"$tmp/$nimi.err" </dev/null
    KOODI=$?
    set -e
    ((KOODI != 124 && KOODI != 137)) || virhe "rimputin $*: still running after 60 s with no display"
}

aja ohje --help
((KOODI == 0)) || virhe "--help ended with $KOODI: $(cat "$tmp/ohje.err")"
grep -q '^Usage: rimputin ' "$tmp/ohje.out" || virhe "--help printed no usage line: $(cat "$tmp/ohje.out")"
grep -q -- '--version' "$tmp/ohje.out" || virhe "--help does not name --version"
[[ ! -s $tmp/ohje.err ]] || virhe "--help wrote on standard error: $(cat "$tmp/ohje.err")"
for nappain in 'arrow keys' Enter Escape 'a, z' F11 Alt+Enter gamepad; do
    grep -q -- "$nappain" "$tmp/ohje.out" || virhe "--help does not tell of $nappain"
done
echo "--help: $(head -n1 "$tmp/ohje.out")"

aja versio --version
((KOODI == 0)) || virhe "--version ended with $KOODI: $(cat "$tmp/versio.err")"
[[ $(cat "$tmp/versio.out") == "rimputin $versio" ]] || virhe "--version printed '$(cat "$tmp/versio.out")'"
echo "--version: $(cat "$tmp/versio.out")"

aja tuntematon --fullscreen
((KOODI == 2)) || virhe "an unknown option ended with $KOODI, not 2"
grep -q -- "'--fullscreen'" "$tmp/tuntematon.err" || virhe "an unknown option was not named: $(cat "$tmp/tuntematon.err")"
[[ ! -s $tmp/tuntematon.out ]] || virhe "an unknown option wrote on standard output"
echo "--fullscreen: refused with 2"

# --palvelin takes only an http:// address with a host (and a port), and needs one.
for osoite in https://127.0.0.1:8080 'http://:8080' 'http://127.0.0.1:99999' ftp://x ''; do
    aja palvelin --palvelin ${osoite:+"$osoite"}
    ((KOODI == 2)) || virhe "--palvelin '$osoite' ended with $KOODI, not 2"
    grep -q -- "${osoite:---palvelin}" "$tmp/palvelin.err" || virhe "--palvelin '$osoite' not named: $(cat "$tmp/palvelin.err")"
done
aja palvelin --palvelin http://127.0.0.1:9/juuri/
((KOODI == 1)) || virhe "a usable --palvelin address was not taken: exit $KOODI, $(cat "$tmp/palvelin.err")"
grep -q -- '--palvelin URL' "$tmp/ohje.out" || virhe "--help does not tell of --palvelin"
echo "--palvelin: an address the game cannot use refused with 2"

# --seed takes one number of 32 bits, and needs one.
for siemen in x -1 4294967296 12a ''; do
    aja siemen --seed ${siemen:+"$siemen"}
    ((KOODI == 2)) || virhe "--seed '$siemen' ended with $KOODI, not 2"
    grep -q -- "${siemen:---seed}" "$tmp/siemen.err" || virhe "--seed '$siemen' not named: $(cat "$tmp/siemen.err")"
done
aja siemen --seed 4294967295 --kieli en
((KOODI == 1)) || virhe "a usable --seed was not taken: exit $KOODI, $(cat "$tmp/siemen.err")"
grep -q -- '--seed N' "$tmp/ohje.out" || virhe "--help does not tell of --seed"
echo "--seed: a number that is no seed refused with 2"

aja peli
((KOODI != 0)) || virhe "with no display the game ended with 0"
grep -q '^rimputin: cannot open the window: ' "$tmp/peli.err" || virhe "no reason on standard error: $(cat "$tmp/peli.err")"
grep -qx 'Rimputin: Ikkunaa ei voitu avata.' "$tmp/peli.err" || virhe "the game's own word is missing: $(cat "$tmp/peli.err")"
[[ -z $(ls -A "$tmp" | grep -v -e '\.out$' -e '\.err$' -e '^ajo$') ]] || virhe "the game left files: $(ls -A "$tmp")"
echo "no display: exit code $KOODI, standard error:"
sed 's/^/  /' "$tmp/peli.err"

# Nothing but the two lines, whatever XDG_RUNTIME_DIR is; and a display that is named but does not answer is
# named as such.
for x in '' ':'$((RANDOM % 1000 + 5000)); do
    set +e
    (cd "$tmp" && exec env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR -u LANG -u LC_ALL -u LC_MESSAGES \
        DISPLAY="$x" timeout -k 5 60 "$ohjelma") >"$tmp/naytto.out" 2>"$tmp/naytto.err" </dev/null
    KOODI=$?
    set -e
    ((KOODI == 1)) || virhe "DISPLAY='$x': exit code $KOODI"
    [[ $(wc -l <"$tmp/naytto.err") == 2 ]] || virhe "DISPLAY='$x' said more than its two lines: $(cat "$tmp/naytto.err")"
    if [[ -n $x ]]; then
        grep -q "^rimputin: cannot open the window: the display '$x' (DISPLAY) could not be opened" "$tmp/naytto.err" ||
            virhe "an unreachable display was not named: $(cat "$tmp/naytto.err")"
    else
        grep -q "neither DISPLAY nor WAYLAND_DISPLAY is set" "$tmp/naytto.err" ||
            virhe "no display set, but not said so: $(cat "$tmp/naytto.err")"
    fi
    echo "DISPLAY='$x': $(head -n1 "$tmp/naytto.err")"
done

# The language of the game's own word: the first of LC_ALL, LC_MESSAGES and LANG set, Finnish for none, C and
# fi_*, English for any other; --kieli over them all.
suomeksi='Rimputin: Ikkunaa ei voitu avata.' englanniksi='Rimputin: The window could not be opened.'
while IFS='|' read -r ymparisto valinta odotus; do
    read -ra KIELET <<<"$ymparisto"
    read -ra valinnat <<<"$valinta"
    aja kieli "${valinnat[@]}"
    grep -qx "$odotus" "$tmp/kieli.err" ||
        virhe "with '$ymparisto' and '$valinta' the game said: $(cat "$tmp/kieli.err")"
done <<EOF
LANG=C||$suomeksi
LANG=en_US.UTF-8||$englanniksi
LANG=de_DE||$englanniksi
LANG=fi_FI.UTF-8||$suomeksi
LC_ALL=fi_FI.UTF-8 LANG=en_US.UTF-8||$suomeksi
LC_MESSAGES=en_GB.UTF-8 LANG=fi_FI.UTF-8||$englanniksi
LANG=en_US.UTF-8|--kieli fi|$suomeksi
LC_ALL=fi_FI.UTF-8|--kieli en|$englanniksi
EOF
KIELET=()
echo "language: the locale picks, --kieli over it"

aja tuntematon_kieli --kieli sv
((KOODI == 2)) || virhe "--kieli sv ended with $KOODI, not 2"
grep -q -- "'sv'" "$tmp/tuntematon_kieli.err" || virhe "the unknown language was not named: $(cat "$tmp/tuntematon_kieli.err")"
aja kieli_puuttuu --kieli
((KOODI == 2)) || virhe "--kieli without a language ended with $KOODI, not 2"
echo "--kieli sv and a bare --kieli: refused with 2"
