#!/usr/bin/env bash
# The native game started from a folder without its pictures, on an X display of its own: it takes them beside the
# program, else from the installed data folder, else the copies built into it, shows its title and says on
# standard error where the pictures came from.
# Usage: kuvat.sh PROGRAM PICTURES
set -euo pipefail
. "$(dirname "$0")/../../tuki/yhteiset.sh"
# The game is closed by the clean-up; the X and SDL libraries keep memory to the end.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
ohjelma=$(realpath "$1") kuvat=$(realpath "$2")
tyokansio tmp kuvat
tmp=$(realpath "$tmp")
kuva=$tmp/ikkuna.png
xvfb_kaynnista
kaikki='tausta1.bmp tausta2.bmp tausta3.bmp tausta4.bmp tausta1-en.bmp'
# The English title is taken from no later place than the title itself.
taustat='tausta2.bmp tausta3.bmp tausta4.bmp'

# tapaus NAME PROGRAM LINE PICTURE: PROGRAM started in an empty folder shows the title of PICTURE and says LINE
# on standard error.
tapaus() {
    local nimi=$1 peli=$2 rivi=$3 otsikko=$4
    mkdir "$tmp/$nimi"
    ikkuna_kaynnista "$tmp/$nimi" "$tmp/$nimi.log" "$peli" --kieli fi
    odota 20 "$nimi: the title never showed" nakyy "$otsikko" "$kuva" 20,20 140,70 700,300 400,450
    grep -qxF "$rivi" "$tmp/$nimi.log" || virhe "$nimi: not the line '$rivi' on standard error: $(cat "$tmp/$nimi.log")"
    peli_lopeta
    wait "$PELI_PID" 2>/dev/null || true
    [[ -z $(ls -A "$tmp/$nimi") ]] || virhe "$nimi: the game left files in the working folder: $(ls -A "$tmp/$nimi")"
    echo "$nimi: $rivi"
}

# A title of one colour, where the real one would show the same at none of the points looked at.
oma_otsikko() { convert -size 800x600 "xc:#$2" -type TrueColor "BMP3:$1"; }

tapaus sisaiset "$ohjelma" "rimputin: pictures not in the working folder: $kaikki built in" "$kuvat/tausta1.bmp"

mkdir -p "$tmp/vieressa"
cp "$ohjelma" "$tmp/vieressa/rimputin"
oma_otsikko "$tmp/vieressa/tausta1.bmp" 123456
tapaus ohjelman_vieressa "$tmp/vieressa/rimputin" \
    "rimputin: pictures not in the working folder: tausta1.bmp beside the program in $tmp/vieressa; $taustat built in" \
    "$tmp/vieressa/tausta1.bmp"

# Installed as the package lays it out: PREFIX/lib/games/rimputin/rimputin, the pictures in PREFIX/share/games/rimputin.
mkdir -p "$tmp/asennus/lib/games/rimputin" "$tmp/asennus/share/games/rimputin"
cp "$ohjelma" "$tmp/asennus/lib/games/rimputin/rimputin"
cp "$kuvat"/tausta*.bmp "$tmp/asennus/share/games/rimputin/"
oma_otsikko "$tmp/asennus/share/games/rimputin/tausta1.bmp" 654321
tapaus datakansio "$tmp/asennus/lib/games/rimputin/rimputin" \
    "rimputin: pictures not in the working folder: $kaikki from the data folder $tmp/asennus/share/games/rimputin" \
    "$tmp/asennus/share/games/rimputin/tausta1.bmp"
