# Shared pieces of the Wine scripts (sourced): finding Wine and starting the Windows game under it, over the
# tests' common pieces.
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

# peli_kaynnista EXE PICTURES: starts Xvfb and the game in a fresh folder holding the four pictures; waits for
# its window titled "Rimputin". Sets TYO (the folder), PELI_PID and IKKUNA (the X window of the client area).
peli_kaynnista() {
    local exe=$1 kuvat=$2
    : "${WINEPREFIX:?set WINEPREFIX (CTest does) so that no run touches the default prefix}"
    tyokansio TYO wine
    cp "$kuvat"/tausta?.bmp "$TYO"/
    xvfb_kaynnista
    # A Finnish keyboard has its own key for ä and ö; Wine reads the layout when it starts.
    setxkbmap fi
    ikkuna_kaynnista "$TYO" "$TYO/wine.log" "$(wine64_polku)" "$exe"
}
