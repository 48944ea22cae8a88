#!/usr/bin/env bash
# How often the native game wakes on a real X display in front: on the title, the name entry and in the menu only
# when a key comes, while playing once for each 35 ms pass, and a key held down still moves the player at that pace.
# Usage: heratykset.sh PROGRAM PICTURES
set -euo pipefail
. "$(dirname "$0")/../../tuki/yhteiset.sh"
# The game is closed by the clean-up; the X and SDL libraries keep memory to the end.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
ohjelma=$(realpath "$1") kuvat=$(realpath "$2")
natiivi_otsikkoon heratykset "$ohjelma" "$kuvat"

sekunnissa() { heratyksia 2; }
# rajoissa WHAT LEAST MOST: the wakes a second on this screen lie within the bounds, else the test fails.
rajoissa() {
    sekunnissa
    ((HERATYKSIA >= $2 && HERATYKSIA <= $3)) || virhe "$1: the game woke $HERATYKSIA times a second (allowed $2 to $3)"
    echo "$1: $HERATYKSIA wakes a second"
}

sleep 1
rajoissa "title" 0 5
nappain Return
odota 10 "Enter did not open the name entry" nakyy "$kuvat/tausta4.bmp" "$kuva" 5,590 795,590
sleep 1
rajoissa "name entry" 0 5
xdotool type a
nappain Return
odota 10 "the name entry did not open the menu" nakyy "$kuvat/tausta3.bmp" "$kuva" 20,560 300,80
sleep 1
rajoissa "menu" 0 5
# Enter on the first choice starts its game. A pass sleeps once, to the next 35 ms step, and its present does not
# wait for the display: about 29 wakes a second.
nappain Return
odota 10 "Enter did not start a game" nakyy "$kuvat/tausta2.bmp" "$kuva" 5,590 795,590
sleep 1
rajoissa "playing" 10 40
xdotool keydown Right
rajoissa "playing with an arrow held" 10 40
xdotool keyup Right
nappain Escape
odota 10 "Escape did not bring the menu back" nakyy "$kuvat/tausta3.bmp" "$kuva" 20,560 300,80
sleep 1
rajoissa "menu after a game" 0 5
