# Shared pieces of the shell-script tests (sourced): failing with a message, waiting with a limit, working folders
# and the clean-up at the end, a private Xvfb display, starting, looking at and typing into the game's window, taking
# it to its menu and playing its small maze to the goal, and checking the record and the replay a game left.

# Sourced once, however many of the scripts' own pieces source it.
[[ -z ${RIMPUTIN_TUKI:-} ]] || return 0
RIMPUTIN_TUKI=1

# virhe MESSAGE...: says what went wrong and ends the script with 1.
virhe() {
    echo "$*" >&2
    exit 1
}

# odota SECONDS WHAT COMMAND...: polls COMMAND every 0.1 s until it succeeds; after SECONDS says what never
# happened and fails.
odota() {
    local raja=$1 mita=$2
    shift 2
    local loppu=$((SECONDS + raja))
    until "$@"; do
        if ((SECONDS >= loppu)); then
            echo "gave up after $raja s: $mita" >&2
            return 1
        fi
        sleep 0.1
    done
}

# --- The clean-up: whatever a script makes or starts through these pieces is undone when it ends, however it
# ends, the latest first; the script's exit code stays.
lopuksi_tehtavat=()

# lopuksi COMMAND...: runs COMMAND at the end.
lopuksi() {
    lopuksi_tehtavat=("$(printf '%q ' "$@")" "${lopuksi_tehtavat[@]}")
    trap siivoa EXIT
}

siivoa() {
    local tehtava
    for tehtava in "${lopuksi_tehtavat[@]}"; do
        eval "$tehtava" || true
    done
}

# tyokansio VARIABLE NAME: a fresh folder rimputin-NAME.XXXXXX under TMPDIR into VARIABLE, removed at the end.
tyokansio() {
    local kansio
    kansio=$(mktemp -d "${TMPDIR:-/tmp}/rimputin-$2.XXXXXX")
    printf -v "$1" '%s' "$kansio"
    lopuksi rm -rf "$kansio"
}

# --- A display of the test's own.

# Starts Xvfb on a display number it picks itself (-displayfd), so parallel tests never collide; sets DISPLAY
# and XVFB_PID, and stops it at the end. The number is written once the server is set up; the wait ends when a
# client of its own has its answer. Without -noreset the server starts itself over each time its last client
# leaves, and a client that connects meanwhile is refused: about one in fifty right after another had closed, so a
# game started just after that answer sometimes could not open its display.
xvfb_kaynnista() {
    local numero
    numero=$(mktemp)
    Xvfb -displayfd 9 -screen 0 1024x768x24 -nolisten tcp -noreset 9>"$numero" >/dev/null 2>&1 &
    XVFB_PID=$!
    lopuksi xvfb_lopeta
    local i
    for ((i = 0; i < 200; i++)); do
        if [[ -s $numero && $(tail -c1 "$numero" | od -An -c) == *'\n'* ]]; then
            DISPLAY=:$(head -n1 "$numero")
            export DISPLAY
            rm -f "$numero"
            odota 10 "xvfb: display $DISPLAY took no client" x_vastaa || {
                xvfb_lopeta
                return 1
            }
            return 0
        fi
        kill -0 "$XVFB_PID" 2>/dev/null || break
        sleep 0.05
    done
    rm -f "$numero"
    echo "xvfb: no display came up within 10 s" >&2
    xvfb_lopeta
    return 1
}

x_vastaa() { xdpyinfo >/dev/null 2>&1; }

xvfb_lopeta() {
    if [[ -n ${XVFB_PID:-} ]]; then
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
        XVFB_PID=
    fi
}

# --- The game's window.

# ikkuna_kaynnista FOLDER LOG COMMAND...: runs COMMAND in FOLDER, in a session of its own so that the clean-up
# reaches every process it starts, with its output in LOG: processes it leaves behind would otherwise hold the
# test's output open. Waits for its window titled "Rimputin" and gives it the keyboard. Sets PELI_PID and IKKUNA
# (the X window of the client area).
ikkuna_kaynnista() {
    local kansio=$1 loki=$2
    shift 2
    (cd "$kansio" && exec setsid -w "$@") >"$loki" 2>&1 </dev/null &
    PELI_PID=$!
    lopuksi peli_lopeta
    odota 60 'no window titled "Rimputin" appeared' ikkuna_tai_loppu || {
        cat "$loki" >&2
        return 1
    }
    if ! ikkuna_loytyy; then
        # The game ended without a window: say so at once, with whether the display still answers.
        echo "the game ended before its window appeared; the display $DISPLAY $(x_vastaa && echo answers ||
            echo does not answer)" >&2
        cat "$loki" >&2
        return 1
    fi
    IKKUNA=$(xdotool search --onlyvisible --name '^Rimputin$' | head -n1)
    xdotool windowfocus --sync "$IKKUNA" 2>/dev/null
}

# natiivi_otsikkoon NAME PROGRAM PICTURES: the native game in a fresh folder (tmp) holding the four pictures, on a
# display of the script's own, its window looked at through the file in kuva; returns once the title shows.
natiivi_otsikkoon() {
    tyokansio tmp "$1"
    cp "$3"/tausta?.bmp "$tmp"/
    kuva=$tmp/ikkuna.png
    xvfb_kaynnista
    ikkuna_kaynnista "$tmp" "$tmp/peli.log" "$2"
    odota 20 "the title never showed" nakyy "$3/tausta1.bmp" "$kuva" 20,20 140,70 700,300
}

# heratyksia SECONDS: into HERATYKSIA, how many times a second the game's thread has waited (a sleep, a wait for
# input or for the display's answer: each one voluntary switch), counted over SECONDS of wall time, so a slow
# machine only sees fewer.
heratyksia() {
    local ennen
    ennen=$(awk '/^voluntary_ctxt_switches/ {print $2}' "/proc/$PELI_PID/status")
    sleep "$1"
    HERATYKSIA=$((($(awk '/^voluntary_ctxt_switches/ {print $2}' "/proc/$PELI_PID/status") - ennen) / $1))
}

ikkuna_loytyy() { xdotool search --onlyvisible --name '^Rimputin$' >/dev/null 2>&1; }
# The window is there, or the game is gone and there will be none.
ikkuna_tai_loppu() { ikkuna_loytyy || ! kill -0 "$PELI_PID" 2>/dev/null; }

peli_lopeta() {
    if [[ -n ${PELI_PID:-} ]] && kill -0 "$PELI_PID" 2>/dev/null; then
        kill -- -"$PELI_PID" 2>/dev/null || true
    fi
}

# kuvaa FILE: what the window's client area shows now; pixel (x, y) of the file is the client's (x, y).
kuvaa() { import -silent -window "$IKKUNA" "$1"; }

# vari FILE X Y: the pixel's colour as RRGGBB.
vari() { convert "$1" -format "%[hex:p{$2,$3}]" info:; }

# nakyy PICTURE SHOT X,Y...: takes a look into SHOT and tells whether it shows PICTURE's pixels at the points.
nakyy() {
    local kuva=$1 kuvaus=$2 p
    shift 2
    kuvaa "$kuvaus"
    for p in "$@"; do
        [[ $(vari "$kuvaus" "${p%,*}" "${p#*,}") == "$(vari "$kuva" "${p%,*}" "${p#*,}")" ]] || return 1
    done
}

# vihreita FILE X Y W H: how many pixels of the area are pure green, the colour of the game's green texts.
vihreita() {
    convert "$1" -crop "$4x$5+$2+$3" +repage -fill black +opaque '#00FF00' -fill white -opaque '#00FF00' \
        -format '%[fx:round(mean*w*h)]' info:
}

# ikkunan_kuvake WINDOW FOLDER: checks that the window manager's icon of the window (_NET_WM_ICON) is the
# game's: every picture in it that has a size of the game's icon equals, pixel for pixel, the PNG of that size
# in FOLDER/SIZExSIZE/apps/rimputin.png, and there is at least one such picture. Prints the sizes it saw.
ikkunan_kuvake() {
    /usr/bin/python3 - "$1" "$2" <<'PY'
import os, subprocess, sys
ikkuna, kansio = sys.argv[1:3]
ominaisuus = subprocess.run(['xprop', '-id', ikkuna, '-notype', '-f', '_NET_WM_ICON', '32c', '=$0+\n',
                             '_NET_WM_ICON'], capture_output=True, text=True).stdout
if '=' not in ominaisuus:
    sys.exit(f'the window has no _NET_WM_ICON: {ominaisuus.strip()}')
luvut = [int(x) for x in ominaisuus.split('=', 1)[1].split(',')]
nahty, samoja = [], 0
while len(luvut) >= 2:
    w, h = luvut[0], luvut[1]
    kuva, luvut = luvut[2:2 + w * h], luvut[2 + w * h:]
    nahty.append(f'{w}x{h}')
    png = os.path.join(kansio, f'{w}x{h}', 'apps', 'rimputin.png')
    if w != h or not os.path.exists(png):
        continue
    rgba = subprocess.run(['convert', png, '-depth', '8', 'rgba:-'], capture_output=True, check=True).stdout
    odotettu = [rgba[i + 3] << 24 | rgba[i] << 16 | rgba[i + 1] << 8 | rgba[i + 2] for i in range(0, len(rgba), 4)]
    eri = sum(a != b for a, b in zip(kuva, odotettu))
    if eri:
        sys.exit(f'the window icon of {w}x{h} differs from {png} at {eri} pixels')
    samoja += 1
if samoja == 0:
    sys.exit(f'the window icon ({" ".join(nahty)}) has no picture of the game icon\'s sizes')
print(' '.join(nahty))
PY
}

# nappain KEY...: presses keys in the game's window as a player would.
nappain() { xdotool key --delay 50 "$@"; }

# peli_loppuu SECONDS: waits for the game to end and sets PELI_TULOS to its exit code; gives up after SECONDS.
# (Not for a command substitution: only this shell can wait for the game.)
peli_loppuu() {
    odota "$1" "the game did not end" peli_paattynyt || return 1
    PELI_TULOS=0
    wait "$PELI_PID" || PELI_TULOS=$?
    PELI_PID=
}

peli_paattynyt() { ! kill -0 "$PELI_PID" 2>/dev/null; }

# valikkoon PICTURES SHOT NAME: from the title, Enter, NAME typed and Enter; waits for the menu's picture. SHOT holds
# the last look.
valikkoon() {
    local kuvat=$1 kuva=$2
    odota 20 "the title picture never showed" nakyy "$kuvat/tausta1.bmp" "$kuva" 20,20 140,70 700,300
    nappain Return
    odota 10 "Enter on the title did not open the name entry" nakyy "$kuvat/tausta4.bmp" "$kuva" 20,20 700,500
    xdotool type --delay 50 "$3"
    nappain Return
    odota 10 "the name was not accepted" nakyy "$kuvat/tausta3.bmp" "$kuva" 20,560 300,80
}

# --- The player of "Sokkelo, pieni" (pelaaja.py), run by the system's own Python: it starts in a fraction of the
# time a version manager's shim takes.
PYTHON=/usr/bin/python3
[[ -x $PYTHON ]] || PYTHON=$(command -v python3)
PELAAJA=$(dirname "${BASH_SOURCE[0]}")/pelaaja.py

# sokkelo_katse: the player's cell and the goal as the window shows them now, "X Y X Y", or "none".
sokkelo_katse() { "$PYTHON" "$PELAAJA" "$IKKUNA" look; }
sokkelo_nakyy() { [[ $(sokkelo_katse) =~ ^[0-9]+\ [0-9]+\ [0-9]+\ [0-9]+$ ]]; }

# sokkeloon: Enter on the menu's first choice, "Sokkelo, pieni"; waits for its maze with the player and the goal.
sokkeloon() {
    nappain Return
    odota 20 "Enter on \"Sokkelo, pieni\" showed no maze with a player and a goal" sokkelo_nakyy
}

# pelaa_maaliin DONE SECONDS STUCK: plays the maze shown to its goal, until a file matching the pattern DONE appears;
# fails after SECONDS, or when the maze is gone and no such file came, with its last look in the picture STUCK.
pelaa_maaliin() { "$PYTHON" "$PELAAJA" "$IKKUNA" "$@"; }

# --- What a whole game leaves in its folder.

# yksi_tietue LIST NAME: waits up to 5 s for LIST to hold one whole record of NAME: three lines ending in CR LF, the
# name, the time in digits and a 9-character checksum. Sets TIETUE_AIKA and TIETUE_TARKISTE.
yksi_tietue() {
    local lista=$1 nimi=$2 rivit
    odota 5 "$lista was not written whole" eval "[[ \$(wc -l <'$lista') -eq 3 ]]"
    mapfile -t rivit < <(tr -d '\r' <"$lista")
    [[ ${rivit[0]} == "$nimi" && ${rivit[1]} =~ ^[1-9][0-9]*$ && ${#rivit[2]} -eq 9 ]] ||
        virhe "$lista does not hold one record of $nimi: $(od -c "$lista" | head)"
    [[ $(tr -cd '\r' <"$lista" | wc -c) -eq 3 ]] || virhe "the lines of $lista do not end in CR LF"
    TIETUE_AIKA=${rivit[1]} TIETUE_TARKISTE=${rivit[2]}
}

# uusinta_todistaa RUNNER LIST NAME: the replay kept beside LIST for its one record (set by yksi_tietue) - LIST's
# name without its ending, a dash, the checksum and ".rim" - is checked by the native scenario RUNNER: it proves a
# game of "Sokkelo, pieni" by NAME in the list's time, and the record it claims, its last field, is the list's bytes
# exactly. Waits up to 5 s for the file: it is written right after the list.
uusinta_todistaa() {
    local ajuri=$1 lista=$2 nimi=$3
    [[ -x $ajuri ]] || virhe "the native scenario runner is missing: $ajuri (build the native test build first)"
    local uusinta=${lista%.*}-$TIETUE_TARKISTE.rim
    odota 5 "no replay $uusinta was kept beside the list: $(ls "$(dirname "$lista")")" test -s "$uusinta"
    local tuloste tila=0
    tuloste=$(ASAN_OPTIONS=detect_leaks=0 "$ajuri" --verify "$uusinta" 2>&1) || tila=$?
    ((tila == 0)) || virhe "the runner refused the replay $uusinta (exit $tila): $tuloste"
    [[ $'\n'$tuloste == *$'\nmode: 1 Sokkelo, pieni\n'* && $tuloste == *$'\nname: '"$nimi"$'\n'* &&
        $tuloste == *$'\ntime: '"$TIETUE_AIKA"' ms '* ]] ||
        virhe "the runner proves another game than the list's $nimi $TIETUE_AIKA ms: $tuloste"
    # The claimed record is a length byte and the record's bytes, the last of the file.
    local koko
    koko=$(stat -c %s "$lista")
    cmp -s <(tail -c $((koko + 1)) "$uusinta") <(printf "\\$(printf %03o "$koko")" && cat "$lista") ||
        virhe "the record claimed by $uusinta is not the bytes of $lista"
    echo "replay $(basename "$uusinta") ($(stat -c %s "$uusinta") bytes) verified natively: $nimi, $TIETUE_AIKA ms, the list's record"
}
