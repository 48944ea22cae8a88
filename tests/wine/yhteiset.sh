# Shared pieces of the Wine scripts (sourced): finding Wine, starting the Windows game under it and taking it out of
# its menu, over the tests' common pieces (which take a game to its menu and play its small maze).
. "$(dirname "${BASH_SOURCE[0]}")/../tuki/yhteiset.sh"

# wine64 itself; Debian keeps it outside PATH when only the 64-bit half is installed.
wine64_polku() {
    command -v wine64 || { [[ -x /usr/lib/wine/wine64 ]] && echo /usr/lib/wine/wine64; } || {
        echo "wine: wine64 is not installed" >&2
        return 1
    }
}

wineserver_polku() {
    command -v wineserver || { [[ -x /usr/lib/wine/wineserver64 ]] && echo /usr/lib/wine/wineserver64; }
}

# No debug chatter, and no offer to install Mono or Gecko.
export WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}

# pelikansio VARIABLE PICTURES: a fresh folder for the game, holding the four pictures, into VARIABLE; removed at the
# end.
pelikansio() {
    local uusi_kansio
    tyokansio uusi_kansio wine
    cp "$2"/tausta?.bmp "$uusi_kansio"/
    printf -v "$1" '%s' "$uusi_kansio"
}

# naytto_kaynnista: the script's own Xvfb display, started the first time, with a Finnish keyboard. Every Wine
# program of a script runs on it, the console ones too: the first program of the prefix's wineserver starts the
# desktop on the display that it finds, and with none there the game's window never appears.
naytto_kaynnista() {
    [[ -z ${XVFB_PID:-} ]] || return 0
    xvfb_kaynnista
    # A Finnish keyboard has its own key for ä and ö; Wine reads the layout when it starts.
    setxkbmap fi
}

# peli_kaynnista EXE PICTURES [FOLDER]: starts the game in FOLDER (made by pelikansio), or in a fresh folder holding
# the four pictures, on the script's own Xvfb display; waits for its window titled "Rimputin". Sets TYO (the folder),
# PELI_PID and IKKUNA (the X window of the client area). The game speaks PELIN_KIELI, Finnish unless set: Wine
# reports the host's language as the user's, which would pick English on most hosts.
peli_kaynnista() {
    local exe=$1 kuvat=$2
    : "${WINEPREFIX:?set WINEPREFIX (CTest does) so that no run touches the default prefix}"
    if [[ -n ${3:-} ]]; then
        TYO=$3
    else
        pelikansio TYO "$kuvat"
    fi
    naytto_kaynnista
    ikkuna_kaynnista "$TYO" "$TYO/wine.log" "$(wine64_polku)" "$exe" --kieli "${PELIN_KIELI:-fi}"
}

# valikosta_pois SHOT: Escape in the menu ends the game with exit code 0. Under a loaded Wine a key press now and
# then never reaches the game, so a press that changed nothing in 10 s is made again (a second press cannot reach a
# game that has ended). A game still running leaves its window in SHOT.
valikosta_pois() {
    local kerta
    for kerta in 1 2 3; do
        nappain Escape
        if peli_loppuu 10 2>/dev/null; then
            break
        fi
        echo "Escape press $kerta: the game is still running" >&2
    done
    [[ -z ${PELI_PID:-} ]] || {
        kuvaa "$1" || true
        virhe "Escape in the menu did not end the game; its window is in $1"
    }
    ((PELI_TULOS == 0)) || virhe "the game ended with exit code $PELI_TULOS"
}
