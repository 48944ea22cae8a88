#!/usr/bin/env bash
# A whole game of "Sokkelo, pieni" on the native game on a real X display and the real clock, played from the
# window's pixels as a player would: its record in "Sokkelo1.top", and the replay kept beside it proving that record,
# to the same time and bytes, to the scenario runner.
# Usage: peli.sh PROGRAM PICTURES RUNNER
set -euo pipefail
. "$(dirname "$0")/../../tuki/yhteiset.sh"
# The X and SDL libraries keep memory to the end.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
ohjelma=$(realpath "$1") kuvat=$(realpath "$2") ajuri=$3
[[ -x $ajuri ]] || virhe "the scenario runner is missing: $ajuri"
# The player's own store is the run's, should the game turn to it.
tyokansio koti natiivi-peli-koti
export XDG_DATA_HOME=$koti

natiivi_otsikkoon natiivi-peli "$ohjelma" "$kuvat"
valikkoon "$kuvat" "$kuva" Natiivi
sokkeloon
echo "maze up: player and goal at $(sokkelo_katse)"
tiedosto=$tmp/Sokkelo1.top
pelaa_maaliin "$tiedosto" 240 "$PWD/natiivi_peli_jumissa.ppm"

yksi_tietue "$tiedosto" Natiivi
echo "Sokkelo1.top: Natiivi $TIETUE_AIKA ms, checksum $TIETUE_TARKISTE"
uusinta_todistaa "$ajuri" "$tiedosto" Natiivi

# Back in the menu after the game, Escape ends the program as usual.
odota 10 "the menu did not come back after the game" nakyy "$kuvat/tausta3.bmp" "$kuva" 20,560 300,80
nappain Escape
peli_loppuu 10 || virhe "Escape in the menu did not end the game"
((PELI_TULOS == 0)) || virhe "the game ended with exit code $PELI_TULOS"
