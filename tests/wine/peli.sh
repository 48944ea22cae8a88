#!/usr/bin/env bash
# A whole game of "Sokkelo, pieni" on the Windows build under Wine: the maze read from screenshots, the way
# found, the arrow keys held along it to the goal on the real clock; then the new record in "Sokkelo1.top", its
# replay kept beside it proving that record to the native scenario runner, the record shown red in the menu, and
# read back as valid by the native build.
set -euo pipefail
. "$(dirname "$0")/yhteiset.sh"
exe=$1 kuvat=$2
kuva=$PWD/wine_peli.png
# The native test build's scenario runner, named by the build (make test builds it first).
natiivi=${RIMPUTIN_NATIIVI_AJURI:?set RIMPUTIN_NATIIVI_AJURI to the native scenario runner (CTest does)}
[[ -x $natiivi ]] || {
    echo "the native scenario runner is missing: $natiivi (build the native tree first)" >&2
    exit 1
}

peli_kaynnista "$exe" "$kuvat"
valikkoon "$kuvat" "$kuva" Wine
sokkeloon
echo "maze up: player and goal at $(sokkelo_katse)"

# Every edge of the picture shows: the look is the whole 800 x 600, and the maze's border walls (25 x 17 cells
# of 32 pixels from y 30: left x 0-31, right x 768-799, top y 30-61, bottom y 542-573) are whole, in the
# walls' colour, with the playing field's background below them to the picture's last row.
seinattomia() { convert "$kuva" -crop "$1" +repage -fill white +opaque '#000014' -fill black -opaque '#000014' \
    -format '%[fx:round(mean*w*h)]' info:; }
kuvaa "$kuva"
[[ $(identify -format '%wx%h' "$kuva") == 800x600 ]] || {
    echo "the maze's look is $(identify -format '%wx%h' "$kuva"), not the whole 800x600 picture" >&2
    exit 1
}
for alue in 32x544+0+30 32x544+768+30 800x32+0+30 800x32+0+542; do
    (($(seinattomia "$alue") == 0)) || {
        echo "the border wall at $alue is not whole: $(seinattomia "$alue") other pixels (look: $kuva)" >&2
        exit 1
    }
done
nakyy "$kuvat/tausta2.bmp" "$kuva" 0,599 799,599 400,580 || {
    echo "the playing field's last rows are not shown (look: $kuva)" >&2
    exit 1
}
cp "$kuva" "$PWD/wine_sokkelo.png"
echo "the maze's four border walls whole, the picture to its last row (wine_sokkelo.png)"
tiedosto=$TYO/Sokkelo1.top
pelaa_maaliin "$tiedosto" 240 "$PWD/wine_peli_jumissa.ppm"

# The record: three CR LF lines, the name, the time in digits, a 9-character checksum text; its replay kept beside
# the list proves it on the native build.
yksi_tietue "$tiedosto" Wine
echo "Sokkelo1.top: Wine $TIETUE_AIKA ms, checksum $TIETUE_TARKISTE"
uusinta_todistaa "$natiivi" "$tiedosto" Wine

# Back in the menu after the flash, with the new row red.
punaisia() { kuvaa "$kuva" && convert "$kuva" -crop 340x20+450+110 +repage -fill black +opaque '#FF0000' \
    -fill white -opaque '#FF0000' -format '%[fx:round(mean*w*h)]' info:; }
rivi_punainen() { (($(punaisia) > 0)); }
odota 10 "the menu did not come back with the new record in red" rivi_punainen
echo "menu shows the new record in red"
valikosta_pois "$PWD/wine_peli_lopussa.png"

# The native build reads the file: its menu lists the record on the first row. The same file with a broken
# checksum lists nothing there, so the row shows that the checksum was accepted.
natiivi_rivi() {
    local kansio=$1
    cp "$kuvat"/tausta?.bmp "$kansio"/
    (cd "$kansio" && printf 'wait 50\nkey Escape\nwait 100\nshot valikko.bmp\n' |
        ASAN_OPTIONS=detect_leaks=0 "$natiivi" >/dev/null 2>&1) || true
    [[ -f $kansio/valikko.bmp ]] || {
        echo "the native runner took no picture in $kansio" >&2
        return 1
    }
    # Dark text pixels in the row's name and time columns (x 475-749, y 110-127), inside the list's panel.
    convert "$kansio/valikko.bmp" -crop 275x18+475+110 +repage -colorspace gray -threshold 35% -negate \
        -format '%[fx:round(mean*w*h)]' info:
}
tyokansio ehja natiivi
tyokansio rikottu natiivi
cp "$tiedosto" "$ehja/"
printf 'Wine\r\n%s\r\n%s\r\n' "$TIETUE_AIKA" "$(echo "$TIETUE_TARKISTE" | tr 'ABCDEFGHIJKLMNOPQRSTUVWXYZ' 'BCDEFGHIJKLMNOPQRSTUVWXYZA')" >"$rikottu/Sokkelo1.top"
ehja_rivi=$(natiivi_rivi "$ehja")
rikottu_rivi=$(natiivi_rivi "$rikottu")
echo "native menu row: $ehja_rivi text pixels with the file, $rikottu_rivi with a broken checksum"
((ehja_rivi > 0 && rikottu_rivi == 0)) || {
    echo "the native build did not read the record back as valid" >&2
    exit 1
}
