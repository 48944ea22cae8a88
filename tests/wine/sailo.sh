#!/usr/bin/env bash
# A result that its list cannot take, on the Windows build under Wine: with "Sokkelo1.top" read-only, a whole game of
# "Sokkelo, pieni" leaves the list as it was, keeps the result in the player's store under LOCALAPPDATA and says so in
# yellow at the menu's foot; once the list is writable again, the next start stores it there exactly once, empties
# the store and says so in green.
set -euo pipefail
. "$(dirname "$0")/yhteiset.sh"
exe=$1 kuvat=$2
kuva=$PWD/wine_sailo.png
kuvakansio=/tmp/rimputin-kuvat
wine=$(wine64_polku)

# varisia FILE COLOUR AREA: how many pixels of AREA (WxH+X+Y) are of COLOUR (#RRGGBB, not black).
varisia() {
    convert "$1" -crop "$3" +repage -fill black +opaque "$2" -fill white -opaque "$2" \
        -format '%[fx:round(mean*w*h)]' info:
}
# muita FILE AREA FX: how many pixels of AREA are not as the fx expression FX says (1 for a pixel as it should be).
# The game's text is smoothed onto its band: its edges are the text's colour in less strength, yellow (r = g, b = 0)
# or green (r = b = 0) over black.
muita() {
    convert "$1" -crop "$2" +repage -fx "$3 ? 0 : 1" -format '%[fx:round(mean*w*h)]' info:
}
kKeltaista='r == g && b == 0'
kVihreaa='r == 0 && b == 0'
# ei_mustia FILE AREA: pixels of AREA that are not black.
ei_mustia() { muita "$1" "$2" 'r + g + b == 0'; }
# rivin_tekstia FILE: dark text pixels in the first row of the menu's list, its name and time columns (x 475-749,
# y 110-127).
rivin_tekstia() {
    convert "$1" -crop 275x18+475+110 +repage -colorspace gray -threshold 35% -negate \
        -format '%[fx:round(mean*w*h)]' info:
}
# tausta_pisteissa X,Y...: the last look shows the menu's own picture at the points, so no band reaches them.
tausta_pisteissa() {
    local p
    for p in "$@"; do
        [[ $(vari "$kuva" "${p%,*}" "${p#*,}") == "$(vari "$kuvat/tausta3.bmp" "${p%,*}" "${p#*,}")" ]] ||
            virhe "the menu's picture is covered at ($p) (look: $kuva)"
    done
}
# kuvana NAME: keeps the last look as NAME here and in $kuvakansio.
kuvana() {
    cp "$kuva" "$PWD/$1"
    mkdir -p "$kuvakansio"
    cp "$kuva" "$kuvakansio/$1"
}

# The player's store as the game finds it: LOCALAPPDATA as Wine gives it to a program, in the prefix. The test owns
# the store of the test prefix: it starts empty and is gone at the end, whatever happens, so that no other test of
# the prefix finds a result of this one.
tyokansio apu sailo
naytto_kaynnista
"$wine" cmd.exe /c 'winepath.exe -u %LOCALAPPDATA%' >"$apu/polku" 2>/dev/null </dev/null ||
    virhe "Wine did not say where LOCALAPPDATA is"
paikallinen=$(tr -d '\r' <"$apu/polku" | head -n1)
paikallinen=${paikallinen%/}
[[ -d $paikallinen ]] || virhe "Wine's LOCALAPPDATA is no folder here: '$paikallinen'"
sailo=$paikallinen/rimputin/odottavat
echo "the player's store: $(realpath -m "$sailo")"
if compgen -G "$sailo/*" >/dev/null; then
    echo "the store held files of an earlier run, now removed: $(ls "$sailo")"
fi
rm -rf "$sailo"
lopuksi rm -rf "$sailo"
tulokset() { compgen -G "$sailo/*.tulos" || true; }

# The game's folder with an empty list that the game may not write: Wine shows the missing write bits as the
# read-only attribute.
pelikansio pelin_kansio "$kuvat"
lista=$pelin_kansio/Sokkelo1.top
: >"$lista"
chmod 0444 "$lista"
windows_kansio="Z:${pelin_kansio//\//\\}"
windows_lista=$windows_kansio\\Sokkelo1.top
"$wine" cmd.exe /c attrib "$windows_lista" >"$apu/attribuutit" 2>/dev/null </dev/null || true
attribuutit=$(tr -d '\r' <"$apu/attribuutit")
[[ ${attribuutit%%Z:*} == *R* ]] || virhe "Wine does not show $windows_lista as read-only: '$attribuutit'"
echo "Sokkelo1.top is read-only to Windows programs: $attribuutit"

# --- The game whose result the list cannot take.
peli_kaynnista "$exe" "$kuvat" "$pelin_kansio"
valikkoon "$kuvat" "$kuva" Wine
(($(varisia "$kuva" '#FFFF00' 800x94+0+506) == 0 && $(vihreita "$kuva" 0 506 800 94) == 0)) ||
    virhe "the menu has a notice before any game was played (look: $kuva)"
sokkeloon
alku=$SECONDS
pelaa_maaliin "$sailo/*.tulos" 120 "$PWD/wine_sailo_jumissa.ppm"
echo "game played to the goal in $((SECONDS - alku)) s"

# Back in the menu, the notice: a black band over x 30-769, y 506-557, with two yellow lines of text from x 40 at
# y 512 and 537, and nothing else in it; the menu's picture all around it.
keltainen_ilmoitus() {
    kuvaa "$kuva"
    (($(varisia "$kuva" '#FFFF00' 740x25+30+506) > 0 && $(varisia "$kuva" '#FFFF00' 740x27+30+531) > 0))
}
odota 10 "the menu did not come back with the yellow notice at y 512 and 537" keltainen_ilmoitus
kuvana wine_sailo_pidetty.png
yla=$(varisia "$kuva" '#FFFF00' 740x25+30+506)
ala=$(varisia "$kuva" '#FFFF00' 740x27+30+531)
muut=$(muita "$kuva" 740x52+30+506 "$kKeltaista")
((muut == 0)) || virhe "the notice's band holds $muut pixels neither black nor yellow (look: $kuva)"
(($(ei_mustia "$kuva" 10x52+30+506) == 0 && $(ei_mustia "$kuva" 8x25+40+506) > 0 &&
    $(ei_mustia "$kuva" 8x27+40+531) > 0)) || virhe "the notice's lines do not begin at x 40 (look: $kuva)"
tausta_pisteissa 29,506 29,557 770,506 770,557 400,505 400,558 20,560 300,80
echo "yellow notice: $yla and $ala pixels on a black band at x 30-769, y 506-557 (wine_sailo_pidetty.png)"
# The list shows only stored results: its first row is empty, not red.
(($(rivin_tekstia "$kuva") == 0 && $(varisia "$kuva" '#FF0000' 340x20+450+110) == 0)) ||
    virhe "the menu lists a record that is in no list (look: $kuva)"

# The list as it was, and no file of the list's left beside it; the result in the store, one file, for this folder's
# Sokkelo1.top of mode 1, Wine's name and a time.
[[ ! -s $lista && $(stat -c %a "$lista") == 444 ]] ||
    virhe "Sokkelo1.top changed: $(stat -c '%s bytes, mode %a' "$lista")"
jaljet=$(compgen -G "$lista.*" || true)
[[ -z $jaljet ]] || virhe "files of the list were left in the game's folder: $jaljet"
mapfile -t pidetyt < <(tulokset)
((${#pidetyt[@]} == 1)) || virhe "the store holds ${#pidetyt[@]} results, not 1: $(ls -A "$sailo")"
mapfile -t pidetty <"${pidetyt[0]}"
odotettu=("rimputin odottava 1" "$windows_kansio" Sokkelo1.top 1 Wine)
[[ ${#pidetty[@]} -eq 7 && ${pidetty[*]:0:5} == "${odotettu[*]}" && ${pidetty[5]} =~ ^[1-9][0-9]*$ &&
    ${pidetty[6]} == - ]] || virhe "the store's file is not this game's result: $(od -c "${pidetyt[0]}" | head -20)"
aika=${pidetty[5]}
echo "the list unchanged; the store holds $(basename "${pidetyt[0]}"): Wine $aika ms"
valikosta_pois "$PWD/wine_sailo_lopussa.png"

# --- The obstacle gone, the next start: the result in its list, the store empty, the menu saying so in green.
chmod 0644 "$lista"
peli_kaynnista "$exe" "$kuvat" "$pelin_kansio"
valikkoon "$kuvat" "$kuva" Wine
vihrea_ilmoitus() { kuvaa "$kuva" && (($(vihreita "$kuva" 30 506 740 27) > 0)); }
odota 10 "the menu showed no green notice at y 512" vihrea_ilmoitus
kuvana wine_sailo_tallennettu.png
muut=$(muita "$kuva" 740x27+30+506 "$kVihreaa")
((muut == 0)) || virhe "the notice's band holds $muut pixels neither black nor green (look: $kuva)"
(($(varisia "$kuva" '#FFFF00' 800x94+0+506) == 0)) || virhe "a yellow notice is still shown (look: $kuva)"
(($(ei_mustia "$kuva" 10x27+30+506) == 0 && $(ei_mustia "$kuva" 8x27+40+506) > 0)) ||
    virhe "the notice's line does not begin at x 40 (look: $kuva)"
tausta_pisteissa 29,506 29,532 770,506 770,532 400,505 400,533 20,560 300,80
echo "green notice: $(vihreita "$kuva" 30 506 740 27) pixels on a black band at x 30-769, y 506-532" \
    "(wine_sailo_tallennettu.png)"
# The game takes the record as valid: it lists it on the first row.
(($(rivin_tekstia "$kuva") > 0)) || virhe "the menu does not list the stored record (look: $kuva)"

# One record of three CR LF lines: the kept result, with its checksum; the store empty.
[[ $(wc -l <"$lista") -eq 3 && $(tr -cd '\r' <"$lista" | wc -c) -eq 3 ]] ||
    virhe "Sokkelo1.top is not one record of three CR LF lines: $(od -c "$lista" | head)"
mapfile -t rivit < <(tr -d '\r' <"$lista")
[[ ${rivit[0]} == Wine && ${rivit[1]} == "$aika" && ${#rivit[2]} -eq 9 ]] ||
    virhe "Sokkelo1.top does not hold the kept result Wine $aika ms: $(od -c "$lista" | head)"
[[ -z $(ls -A "$sailo") ]] || virhe "the store still holds: $(ls -A "$sailo")"
echo "Sokkelo1.top: Wine $aika ms, checksum ${rivit[2]}, once; the store empty"
valikosta_pois "$PWD/wine_sailo_lopussa.png"
