#!/usr/bin/env bash
# The Windows game under Wine in English by "--kieli en" on its command line: the name entry's prompt reads
# "Enter your name:", the very pixels that the same words typed as the name make one row below, in the same font
# on the same panel.
set -euo pipefail
. "$(dirname "$0")/yhteiset.sh"
exe=$1 kuvat=$2
kuva=$PWD/wine_kieli.png
nimen_kuva=$PWD/wine_kieli_nimi.png
sanat="Enter your name:"  # the prompt without its closing blank; 16 characters, as many as a name takes

# The name field's picture, to see whether the typing has reached it.
nimikentta() { kuvaa "$kuva" && convert "$kuva" -crop 340x24+70+112 +repage rgb:- | md5sum; }
nimi_pysyy() {
    local ennen
    ennen=$(nimikentta)
    sleep 1
    [[ $(nimikentta) == "$ennen" ]]
}

PELIN_KIELI=en peli_kaynnista "$exe" "$kuvat"
odota 20 "the title picture never showed" nakyy "$kuvat/tausta1.bmp" "$kuva" 20,20 140,70 700,300
nappain Return
odota 10 "Enter on the title did not open the name entry" nakyy "$kuvat/tausta4.bmp" "$kuva" 20,20 700,500 60,75
cp "$kuva" "$nimen_kuva"
tyhja=$(nimikentta)
xdotool type --delay 50 "$sanat"
odota 10 "the typed name never showed" eval '[[ $(nimikentta) != "$tyhja" ]]'
odota 10 "the name field did not settle" nimi_pysyy

# The prompt's words end at the right edge of its lit pixels; the same span of the name row, 25 rows lower, holds
# the same words before the cursor.
leveys=$(convert "$nimen_kuva" -crop 340x22+70+88 +repage -trim -format '%[fx:page.x+w]' info:)
((leveys > 60)) || virhe "no prompt at (70, 90): its text ends at x $((70 + leveys))"
convert "$nimen_kuva" -crop "${leveys}x22+70+88" +repage "$TYO/kehote.png"
convert "$kuva" -crop "${leveys}x22+70+113" +repage "$TYO/nimi.png"
erot=$(compare -metric AE "$TYO/kehote.png" "$TYO/nimi.png" null: 2>&1 || true)
[[ $erot == 0 ]] || virhe "the prompt is not \"$sanat\": $erot pixels differ from the typed words (look: $nimen_kuva)"
echo "the name entry asks \"$sanat \" in English ($leveys pixels wide)"

nappain Escape  # the name is taken, and the menu shows
odota 10 "the name was not accepted" nakyy "$kuvat/tausta3.bmp" "$kuva" 20,560 300,80
valikosta_pois "$kuva"
echo "exit code $PELI_TULOS"
