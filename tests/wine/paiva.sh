#!/usr/bin/env bash
# The day's maze on the Windows build under Wine, its requests through the system's WinHTTP (Wine's) to the daily
# maze's server running natively on 127.0.0.1: the menu's P line once the day came, P on, "Sokkelo, pieni" played
# from screenshots; then the run is on the server (its replay fetched back by its id, the start of its SHA-256, the
# same bytes as the one kept beside the list), the answer line is under the menu and no run waits to be sent.
set -euo pipefail
. "$(dirname "$0")/yhteiset.sh"
exe=$1 kuvat=$2
kuva=$PWD/wine_paiva.png
ohjelma=${RIMPUTIN_PALVELIN_OHJELMA:?set RIMPUTIN_PALVELIN_OHJELMA to the server program (CTest does)}
[[ -x $ohjelma ]] || virhe "the server program is missing: $ohjelma (build the native tree first)"

# The server, natively, on a free port of 127.0.0.1 with its data in a folder of the test's.
tyokansio data wine-paiva-data
ASAN_OPTIONS=detect_leaks=0 "$ohjelma" --data "$data/data" --port 0 --host 127.0.0.1 >"$data/palvelin.out" 2>&1 &
palvelin_pid=$!
lopuksi kill "$palvelin_pid"
odota 30 "the server did not start: $(cat "$data/palvelin.out")" grep -q '^rimputin-palvelin: listening on port ' \
    "$data/palvelin.out"
osoite=http://127.0.0.1:$(sed -n 's/^rimputin-palvelin: listening on port //p' "$data/palvelin.out")
echo "server at $osoite"

pelikansio TYO "$kuvat"
naytto_kaynnista
ikkuna_kaynnista "$TYO" "$TYO/wine.log" "$(wine64_polku)" "$exe" --kieli fi --palvelin "$osoite"
valikkoon "$kuvat" "$kuva" Wine

# The P line in the top bar's gap, green; longer once P is on.
p_rivi() { kuvaa "$kuva" && vihreita "$kuva" 255 8 240 20; }
p_nakyy() { (($(p_rivi) > 0)); }
odota 20 "no P line in the menu: the day did not come through WinHTTP (look: $kuva, log: $TYO/wine.log)" p_nakyy
pois=$(p_rivi)
p_paalla() { (($(p_rivi) > pois)); }
nappain p
odota 10 "P did not turn the day's mazes on (look: $kuva)" p_paalla
echo "menu: P line shown ($pois green pixels), day on ($(p_rivi))"

sokkeloon
tiedosto=$TYO/Sokkelo1.top
pelaa_maaliin "$tiedosto" 240 "$PWD/wine_paiva_jumissa.ppm"
yksi_tietue "$tiedosto" Wine

# The server took the run: it keeps only runs of today's maze of their mode, so this was the day's maze.
uusinta=${tiedosto%.*}-$TIETUE_TARKISTE.rim
odota 5 "no replay $uusinta was kept beside the list" test -s "$uusinta"
id=$(sha256sum "$uusinta" | cut -c1-16)
haettu=$data/haettu.rim
odota 20 "the run $id is not on the server" curl -sf -o "$haettu" "$osoite/api/v1/runs/$id/replay"
cmp -s "$uusinta" "$haettu" || virhe "the server's replay of $id is not the one kept beside the list"
echo "the run $id is on the server, its replay the one kept beside the list"

# The answer under the menu: a rank in green, or flagged in yellow (a program's turns may look inhuman).
vastaus() {
    kuvaa "$kuva" && convert "$kuva" -crop 720x18+40+512 +repage -fill black -opaque white \
        -fill white -opaque '#00FF00' -opaque '#FFFF00' -fill black +opaque white -format '%[fx:round(mean*w*h)]' info:
}
vastattu() { (($(vastaus) > 0)); }
odota 20 "no answer line under the menu (look: $kuva)" vastattu
[[ -z $(ls -A "$TYO/lahettamatta" 2>/dev/null) ]] || virhe "runs still wait to be sent: $(ls "$TYO/lahettamatta")"
echo "answer line shown ($(vastaus) pixels), nothing waits to be sent"
valikosta_pois "$PWD/wine_paiva_lopussa.png"
