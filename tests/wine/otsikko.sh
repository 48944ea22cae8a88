#!/usr/bin/env bash
# The Windows game under Wine: opens a window titled "Rimputin" whose client area is the whole 800 x 600 title
# picture, corners included, with the green version text, carries the game's icon, and ends with exit code 0
# when the window is closed.
set -euo pipefail
. "$(dirname "$0")/yhteiset.sh"
exe=$1 kuvat=$2
kuva=$PWD/wine_otsikko.png

peli_kaynnista "$exe" "$kuvat"
# The X window is the client area: the frame and the title bar lie outside it.
koko=$(xwininfo -id "$IKKUNA" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}')
echo "window $IKKUNA: $(xdotool getwindowname "$IKKUNA"), client area $koko"
[[ $koko == 800x600 ]] || {
    echo "the client area is $koko, not the picture's 800x600: the frame cuts the picture" >&2
    exit 1
}

# Points of the title picture away from the version text: letters, the maze, the marker, the plain background,
# the words on the keys, and the picture's four corners and the middles of its edges.
pisteet=(20,20 140,70 240,160 300,345 100,400 400,450 700,300 45,540 600,220 406,240 411,275
    0,0 799,0 0,599 799,599 400,0 799,300 400,599 0,300)
odota 20 "the window never showed the title picture (last look: $kuva)" nakyy "$kuvat/tausta1.bmp" "$kuva" "${pisteet[@]}"
echo "title picture shown at ${#pisteet[@]} points"

vihreat=$(vihreita "$kuva" 650 238 80 24)
if ((vihreat < 20)); then
    echo "no green version text around (655, 242): $vihreat green pixels (look: $kuva)" >&2
    exit 1
fi
echo "green version text: $vihreat pixels"
kuvakkeet=$(ikkunan_kuvake "$IKKUNA" "$kuvat/hicolor")
echo "the window carries the game's icon: $kuvakkeet"

# Alt+F4 is the window system's own close: it reaches the game as WM_CLOSE, as the close box does.
nappain alt+F4
peli_loppuu 20
echo "exit code $PELI_TULOS"
((PELI_TULOS == 0))
