#!/usr/bin/env bash
# The native game on a real X display, out of the player's way: without the keyboard and hidden it wakes a few
# times a second, and given the window and the keyboard back it takes the next key and wakes as it did in front
# before.
# Usage: tausta.sh PROGRAM PICTURES
set -euo pipefail
. "$(dirname "$0")/../../tuki/yhteiset.sh"
# The game is closed by the clean-up; the X and SDL libraries keep memory to the end.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
ohjelma=$(realpath "$1") kuvat=$(realpath "$2")
tyokansio tmp tausta
cp "$kuvat"/tausta?.bmp "$tmp"/
kuva=$tmp/ikkuna.png
xvfb_kaynnista
ikkuna_kaynnista "$tmp" "$tmp/peli.log" "$ohjelma"
odota 20 "the title never showed" nakyy "$kuvat/tausta1.bmp" "$kuva" 20,20 140,70 700,300

# The game's loop sleeps between its passes: each sleep is one voluntary switch of its thread. Counted over a
# second of wall time, so a slow machine only sees fewer.
herannyt() { awk '/^voluntary_ctxt_switches/ {print $2}' "/proc/$PELI_PID/status"; }
sekunnissa() {
    local ennen
    ennen=$(herannyt)
    sleep 1
    HERATYKSIA=$(($(herannyt) - ennen))
}
# A sleep of 50 ms gives 20 a second; of 1 ms, up to a thousand.
hiljainen() { sekunnissa && ((HERATYKSIA <= 40)); }

sekunnissa
edessa=$HERATYKSIA
xdotool windowfocus "$(xwininfo -root | awk '/Window id:/ {print $4}')"
odota 10 "without the keyboard the game still woke $HERATYKSIA times a second" hiljainen
ilman=$HERATYKSIA
xdotool windowunmap --sync "$IKKUNA"
odota 10 "hidden, the game still woke $HERATYKSIA times a second" hiljainen
piilossa=$HERATYKSIA

xdotool windowmap --sync "$IKKUNA"
xdotool windowfocus --sync "$IKKUNA"
nappain Escape
odota 10 "Escape after the window came back did not open the menu" nakyy "$kuvat/tausta3.bmp" "$kuva" 20,560 300,80
# The menu, like the title, has nothing to do until a key comes.
sekunnissa
((HERATYKSIA <= edessa + 5)) || virhe "back in front the game woke $HERATYKSIA times a second (at first $edessa)"
echo "wakes a second: in front $edessa, without the keyboard $ilman, hidden $piilossa, back in front $HERATYKSIA"
