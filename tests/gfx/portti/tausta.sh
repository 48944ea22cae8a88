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
natiivi_otsikkoon tausta "$ohjelma" "$kuvat"

sekunnissa() { heratyksia 1; }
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
