#!/usr/bin/env bash
# The Windows game under Wine on a window of another size: resized, the window shows the picture as large as
# fits, centred on black and scaled sharp; F11 takes it fullscreen over the whole screen and back, Alt+Enter does the
# same, and neither key reaches the game (Alt+Enter on the title would otherwise open the name entry); the window
# is never made smaller than the picture.
set -euo pipefail
. "$(dirname "$0")/yhteiset.sh"
exe=$1 kuvat=$2
kuva=$PWD/wine_koko.png
tarkistin=$(dirname "$0")/skaalattu.py

tyokansio apu koko
convert "$kuvat/tausta1.bmp" -depth 8 "$apu/otsikko.ppm"

# nayttaa WINDOW: the window's look shows the title picture scaled into it; the look stays in $kuva, and what differs
# in erot.txt.
nayttaa() {
    import -silent -window "$1" -depth 8 "$apu/nyt.ppm" && cp "$apu/nyt.ppm" "$kuva.ppm" &&
        /usr/bin/python3 "$tarkistin" "$apu/nyt.ppm" "$apu/otsikko.ppm" "$versio" >/dev/null 2>"$apu/erot.txt"
}
# After a failed wait: what the last look showed.
nakyi() { virhe "$(cat "$apu/erot.txt" 2>/dev/null) (last look: $kuva.ppm)"; }
versio=640,230,120,40  # the green version text, drawn by the game over the title picture
koko() { xwininfo -id "$1" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}'; }
# The window titled "Rimputin" that is as large as the screen.
koko_naytolla() {
    local w
    for w in $(xdotool search --onlyvisible --name '^Rimputin$'); do
        [[ $(koko "$w") == "$(xdpyinfo | awk '/dimensions:/ {print $2}')" ]] && { echo "$w"; return 0; }
    done
    return 1
}

peli_kaynnista "$exe" "$kuvat"
odota 20 "the title picture never showed" nakyy "$kuvat/tausta1.bmp" "$kuva" 20,20 140,70 700,300

# ikkunaa ARGUMENTS...: the window moved from the outside; prints its client size.
ikkunaa() { "$(wine64_polku)" "${IKKUNAA:?the build names the window mover}" "$@" | tr -d '\r'; }

# Maximising is left out: with no window manager on the display, Wine maximises the window on its own side only.
for koko in "1000 700" "960 600" "820 700"; do
    # shellcheck disable=SC2086
    saatu=$(ikkunaa $koko)
    [[ $saatu == "${koko/ /x}" ]] || virhe "asked for a client of $koko, got $saatu"
    odota 20 "$koko: the window did not show the picture scaled" \
        eval '[[ $(koko "$IKKUNA") == "$saatu" ]] && nayttaa "$IKKUNA"' || nakyi
    echo "client $saatu: $(/usr/bin/python3 "$tarkistin" "$apu/nyt.ppm" "$apu/otsikko.ppm" "$versio")"
    cp "$apu/nyt.ppm" "$PWD/wine_koko_${saatu}.ppm"
done
saatu=$(ikkunaa 300 200)
[[ $saatu == 800x600 ]] || virhe "made smaller than the picture, the client area became $saatu"
echo "asked for 300 x 200: the client area stays $saatu"

nappain F11
odota 20 "F11 did not take the window over the whole screen" koko_naytolla >/dev/null
koko_ikkuna=$(koko_naytolla)
odota 20 "fullscreen did not show the picture scaled" nayttaa "$koko_ikkuna" || nakyi
echo "F11: $(/usr/bin/python3 "$tarkistin" "$apu/nyt.ppm" "$apu/otsikko.ppm" "$versio")"
cp "$apu/nyt.ppm" "$PWD/wine_koko_f11.ppm"

nappain alt+Return
odota 20 "Alt+Enter did not bring the framed window back" eval '! koko_naytolla >/dev/null'
IKKUNA=$(xdotool search --onlyvisible --name '^Rimputin$' | head -n1)
odota 20 "after Alt+Enter the title was not shown" nayttaa "$IKKUNA" || nakyi
echo "Alt+Enter: back to $(koko "$IKKUNA"), the title still shown"

xdotool windowfocus --sync "$IKKUNA" 2>/dev/null || true
nappain alt+F4
peli_loppuu 20
echo "exit code $PELI_TULOS"
((PELI_TULOS == 0))
