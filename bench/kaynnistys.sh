#!/usr/bin/env bash
# Start-up cost of the native game on Xvfb: time until its window is mapped (beside a bare SDL2 window's and
# Debian's maze game cutemaze's, the peer it is measured against, launched in turn with it), resident memory once
# settled and at its peak, and CPU use and wakes a second while it sits on the title screen (in front and in the
# background), on the name entry, in the menu, in a game and in the menu's list after it, with the peer's figure
# on its own first screen beside them. A measurement, not a test.
# Usage: bench/kaynnistys.sh [GAME] [PICTURES]   (defaults: the bench build)
set -euo pipefail
juuri=$(cd "$(dirname "$0")/.." && pwd)
. "$juuri/tests/tuki/yhteiset.sh"
peli=$(realpath "${1:-$juuri/build/bench/rimputin}")
kuvat=$(realpath "${2:-$juuri/build/bench/kuvat}")
mittari=$(realpath "${MITTARI:-$juuri/build/bench/bench/mappausaika}")
nukkuja=$(realpath "${NUKKUJA:-$juuri/build/bench/bench/nukkuja}")
paljas=$(realpath "${PALJAS:-$juuri/build/bench/bench/paljas_ikkuna}")
vertailu=${VERTAILU:-/usr/games/cutemaze}  # the peer; its figures are left out where it is not installed
kertoja=${KERTOJA:-5}
cpu_aika=${CPU_AIKA:-5}

tyokansio tyo kaynnistys
cp "$kuvat"/tausta?.bmp "$tyo"/
pid=
# SIGKILL: a measurement needs no orderly end, and SDL turns SIGTERM into a quit request the game may ignore.
tapa_peli() {
    if [[ -n $pid ]]; then
        kill -KILL "$pid" 2>/dev/null || true
    fi
    pid=
}
lopuksi tapa_peli
xvfb_kaynnista

ms() { echo $(($(date +%s%N) / 1000000)); }
# The time the process's threads have run, in nanoseconds: the scheduler's own count, not clock ticks, which
# over a few seconds are too coarse for a fraction of a per cent.
ajat() { cat /proc/"$1"/task/*/schedstat | awk '{s += $1} END {printf "%.0f\n", s}'; }

# One launch: sets MAPATTU to the milliseconds until the server maps a window titled "Rimputin", and pid to the
# game, which stays running.
kaynnista() {
    # Into a file, not a pipe: the game inherits the output and keeps it open.
    (cd "$tyo" && exec "$mittari" Rimputin "$peli") >"$tyo/mitta" 2>/dev/null
    read -r MAPATTU pid <"$tyo/mitta"
}

lopeta_peli() {
    tapa_peli
    # The next launch must not find this window still on the screen.
    odota 10 "the window stayed after the game ended" ikkuna_poissa
}
ikkuna_poissa() { ! ikkuna_loytyy; }

# The bare SDL2 window, under a title of its own: the time a window takes to show at all on this machine.
paljas_ikkuna() {
    local aika paljas_pid
    (cd "$tyo" && exec "$mittari" Paljas "$paljas" Paljas) >"$tyo/mitta" 2>/dev/null
    read -r aika paljas_pid <"$tyo/mitta"
    kill -KILL "$paljas_pid" 2>/dev/null || true
    odota 10 "the bare window stayed after it ended" paljas_poissa
    echo "$aika"
}
paljas_poissa() { ! xdotool search --onlyvisible --name '^Paljas$' >/dev/null 2>&1; }

# The peer under a home of its own, so that it neither reads nor leaves settings elsewhere. It is left running:
# its pid goes into vertailu_pid.
vertailu_pid=
tapa_vertailu() {
    if [[ -n $vertailu_pid ]]; then
        kill -KILL "$vertailu_pid" 2>/dev/null || true
        odota 10 "the peer's window stayed after it ended" vertailu_poissa
    fi
    vertailu_pid=
}
lopuksi tapa_vertailu
vertailu_poissa() { ! xdotool search --onlyvisible --name '^CuteMaze$' >/dev/null 2>&1; }
# Sets VERTAILU_MAPATTU to the milliseconds until its window was mapped.
vertailun_ikkuna() {
    mkdir -p "$tyo/vertailu"
    chmod 700 "$tyo/vertailu"
    (cd "$tyo" && HOME="$tyo/vertailu" XDG_CONFIG_HOME="$tyo/vertailu" XDG_RUNTIME_DIR="$tyo/vertailu" \
        exec "$mittari" - "$vertailu") >"$tyo/mitta" 2>/dev/null
    read -r VERTAILU_MAPATTU vertailu_pid <"$tyo/mitta"
}

mapatut=()
paljaat=()
vertailut=()
for ((i = 0; i < kertoja; i++)); do
    kaynnista
    mapatut+=("$MAPATTU")
    lopeta_peli
    paljaat+=("$(paljas_ikkuna)")
    if [[ -x $vertailu ]]; then
        vertailun_ikkuna
        vertailut+=("$VERTAILU_MAPATTU")
        tapa_vertailu
    fi
done

# The times the process's threads gave up the processor of their own accord: a sleep, a wait for input or for the
# display each count one.
heratykset() { cat /proc/"$1"/task/*/status | awk '/^voluntary_ctxt_switches/ {s += $2} END {print s}'; }

# cpu [PID]: CPU use of the game (or of PID) over cpu_aika seconds, in per cent of a core, and its wakes a second.
cpu() {
    local kuka=${1:-$pid} ennen alku jalkeen kesto h_ennen h_jalkeen
    ennen=$(ajat "$kuka")
    h_ennen=$(heratykset "$kuka")
    alku=$(ms)
    sleep "$cpu_aika"
    jalkeen=$(ajat "$kuka")
    h_jalkeen=$(heratykset "$kuka")
    kesto=$(($(ms) - alku))
    awk -v ns=$((jalkeen - ennen)) -v ms="$kesto" -v h=$((h_jalkeen - h_ennen)) \
        'BEGIN {printf "%.2f %% of a core, %.0f wakes a second, over %.1f s", 100 * ns / 1e6 / ms, 1000 * h / ms, ms / 1000}'
}

# pelkka_uni MS: the same measure of a program that only sleeps MS at a time.
pelkka_uni() {
    "$nukkuja" "$1" &
    local nukkuja_pid=$!
    cpu "$nukkuja_pid"
    kill "$nukkuja_pid"
    wait "$nukkuja_pid" 2>/dev/null || true
}

# The last launch stays up for memory and CPU use: in front with the keyboard, then in the background without
# it, then hidden (unmapped, as a window manager iconifies it).
kaynnista
ikkuna=$(xdotool search --onlyvisible --name '^Rimputin$' | head -n1)
xdotool windowfocus --sync "$ikkuna"
sleep 1
rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status")
huippu=$(awk '/^VmHWM/ {print $2}' "/proc/$pid/status")
edessa=$(cpu)
xdotool windowfocus "$(xwininfo -root | awk '/Window id:/ {print $4}')"
sleep 1
ilman=$(cpu)
xdotool windowunmap --sync "$ikkuna"
sleep 1
piilossa=$(cpu)
# Back in front: Enter opens the name entry, a name and Enter the menu, and Enter there starts the first choice's
# game; Escape ends it, and the menu shows its list.
xdotool windowmap --sync "$ikkuna"
xdotool windowfocus --sync "$ikkuna"
sleep 0.5
xdotool key Return
sleep 1
nimessa=$(cpu)
xdotool type a
xdotool key Return
sleep 1
valikossa=$(cpu)
xdotool key Return
sleep 1
pelissa=$(cpu)
xdotool key Escape
sleep 1
listalla=$(cpu)
tapa_peli
vertailun_cpu=
if [[ -x $vertailu ]]; then
    vertailun_ikkuna
    xdotool windowfocus --sync "$(xdotool search --onlyvisible --name '^CuteMaze$' | head -n1)" 2>/dev/null || true
    sleep 1
    vertailun_cpu=$(cpu "$vertailu_pid")
    tapa_vertailu
fi
uni1=$(pelkka_uni 1)
uni50=$(pelkka_uni 50)

jarjestys() { printf '%s\n' "$@" | sort -n | tr '\n' ' '; }
mediaani() { printf '%s\n' "$@" | sort -n | sed -n "$(((kertoja + 1) / 2))p"; }
echo "window mapped after launch: median $(mediaani "${mapatut[@]}") ms   (all: $(jarjestys "${mapatut[@]}"))   target under 60 ms"
echo "a bare SDL2 window mapped after launch: median $(mediaani "${paljaat[@]}") ms   (all: $(jarjestys "${paljaat[@]}"))"
if ((${#vertailut[@]} > 0)); then
    echo "the peer (cutemaze) mapped after launch: median $(mediaani "${vertailut[@]}") ms   (all: $(jarjestys "${vertailut[@]}"))"
    awk -v a="$(mediaani "${mapatut[@]}")" -v b="$(mediaani "${vertailut[@]}")" \
        'BEGIN {printf "start-up against the peer: %.2f times its time   target at most 0.4\n", a / b}'
else
    echo "the peer (cutemaze) is not installed: its figures are left out"
fi
awk -v k="$rss" -v h="$huippu" \
    'BEGIN {printf "resident memory on the title screen: %.1f MB, at its peak %.1f MB   target under 20 MB\n", k / 1024, h / 1024}'
echo "CPU on the title screen, in front: $edessa   target under 0.3 %"
echo "CPU on the title screen, without the keyboard: $ilman   target under 0.2 %"
echo "CPU on the title screen, hidden: $piilossa   target under 0.2 %"
echo "CPU on the name entry, in front: $nimessa   target under 0.3 %"
echo "CPU in the menu, in front: $valikossa   target under 0.3 %"
echo "CPU in a game, in front: $pelissa   target under 1 %"
echo "CPU in the menu's list after a game, in front: $listalla   target under 0.3 %"
if [[ -n $vertailun_cpu ]]; then
    echo "the peer (cutemaze) on its first screen, in front: $vertailun_cpu   (the screens at rest may take 1.5 times this)"
fi
echo "for comparison, a program that only sleeps: 1 ms at a time $uni1, 50 ms at a time $uni50"
