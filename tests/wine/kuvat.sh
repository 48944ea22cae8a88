#!/usr/bin/env bash
# The Windows game under Wine started from an empty folder: with nothing beside the exe it shows the title built
# into it, with a title beside the exe that one, and says on standard error where the pictures came from.
set -euo pipefail
. "$(dirname "$0")/yhteiset.sh"
exe=$1 kuvat=$2
kuva=$PWD/wine_kuvat.png
tyokansio tmp wine-kuvat
mkdir "$tmp/ohjelma"
cp "$exe" "$tmp/ohjelma/rimputin.exe"
kaikki='tausta1.bmp tausta2.bmp tausta3.bmp tausta4.bmp tausta1-en.bmp'

# tapaus NAME PICTURE LINE: the copied exe started in an empty folder shows PICTURE's title and says LINE (a
# pattern of grep -E), then closes with Alt+F4 and exit code 0.
tapaus() {
    mkdir "$tmp/$1"
    peli_kaynnista "$tmp/ohjelma/rimputin.exe" "$kuvat" "$tmp/$1"
    odota 20 "$1: the title never showed (last look: $kuva)" nakyy "$2" "$kuva" 20,20 140,70 700,300 400,450
    nappain alt+F4
    peli_loppuu 20
    ((PELI_TULOS == 0)) || virhe "$1: exit code $PELI_TULOS"
    grep -qE "$3" "$tmp/$1/wine.log" || virhe "$1: not the line '$3' on standard error: $(cat "$tmp/$1/wine.log")"
    echo "$1: $(grep '^rimputin: ' "$tmp/$1/wine.log")"
}

tapaus sisaiset "$kuvat/tausta1.bmp" "^rimputin: pictures not in the working folder: $kaikki built in.?\$"
convert -size 800x600 'xc:#123456' -type TrueColor "BMP3:$tmp/ohjelma/tausta1.bmp"
tapaus vieressa "$tmp/ohjelma/tausta1.bmp" \
    "^rimputin: pictures not in the working folder: tausta1.bmp beside the program in [A-Z]:.*ohjelma; tausta2.bmp tausta3.bmp tausta4.bmp built in.?\$"
