#!/usr/bin/env bash
# A replay recorded by the native scenario runner, checked on the Windows build under Wine: it proves the same game
# and time as the runner says, and a copy whose claimed record has another time is refused for the runner's reason.
set -euo pipefail
. "$(dirname "$0")/yhteiset.sh"
kuvat=$2
natiivi=${RIMPUTIN_NATIIVI_AJURI:?set RIMPUTIN_NATIIVI_AJURI to the native scenario runner (CTest does)}
ohjelma=${TARKASTA_UUSINNAT:?set TARKASTA_UUSINNAT to the Windows replay checker (CTest does)}
[[ -x $natiivi ]] || virhe "the native scenario runner is missing: $natiivi (build the native tree first)"
nimi='Natiivi Äijä'  # UTF-8 to the runner, Windows-1252 in the replay and in the Windows program's output

tyokansio tyo natiivin-uusinta
"$PYTHON" "$(dirname "$0")/../tuki/natiivi_uusinta.py" "$natiivi" "$kuvat" 4242 "$nimi" "$tyo/natiivi.rim"
natiivisti=$(ASAN_OPTIONS=detect_leaks=0 "$natiivi" --verify "$tyo/natiivi.rim")
[[ $natiivisti =~ time:\ ([0-9]+)\ ms ]] || virhe "the native runner proves no time: $natiivisti"
aika=${BASH_REMATCH[1]}
echo "recorded natively: $(stat -c %s "$tyo/natiivi.rim") bytes, $aika ms"

# The copy: the record it claims, the file's last bytes (name, time, checksum, CR LF each), one millisecond longer
# (shorter when that would add a digit); its length byte stays right.
"$PYTHON" - "$tyo/natiivi.rim" "$tyo/muutettu.rim" "$aika" <<'PY'
import sys
tavut, aika = open(sys.argv[1], 'rb').read(), sys.argv[3]
toinen = str(int(aika) + 1) if len(str(int(aika) + 1)) == len(aika) else str(int(aika) - 1)
kohta = tavut.rindex(b'\r\n' + aika.encode() + b'\r\n')
open(sys.argv[2], 'wb').write(tavut[:kohta + 2] + toinen.encode() + tavut[kohta + 2 + len(aika):])
PY
syy=$(ASAN_OPTIONS=detect_leaks=0 "$natiivi" --verify "$tyo/muutettu.rim" 2>&1 >/dev/null) &&
    virhe "the native runner takes the copy with the record's time changed"
syy=${syy#*: refused: }

# The Windows program writes Windows-1252 with CR LF line ends: as UTF-8 lines to compare.
windows() {
    local tila=0 tuloste
    tuloste=$("$(dirname "$0")/aja.sh" "$ohjelma" "$@" 2>&1) || tila=$?
    printf '%s\n' "$tuloste" | iconv -f CP1252 -t UTF-8 | tr -d '\r'
    return "$tila"
}
zpolku() { local p=Z:$1; printf '%s' "${p//\//\\}"; }

tuloste=$(windows "$(zpolku "$tyo/natiivi.rim")") || virhe "the Windows build refuses the native replay: $tuloste"
odotettu=$'mode: 1 Sokkelo, pieni\nname: '"$nimi"$'\ntime: '"$aika"' ms '
[[ $tuloste == *$odotettu* ]] ||
    virhe "the Windows build proves another game than the native runner's ($natiivisti): $tuloste"
echo "the Windows build proves it: ${tuloste//$'\n'/ | }"

# Both together: the first proved, the copy refused for the same reason as natively, and the run fails.
tila=0
tuloste=$(windows "$(zpolku "$tyo/natiivi.rim")" "$(zpolku "$tyo/muutettu.rim")") || tila=$?
((tila == 1)) || virhe "the Windows build ended with $tila, not 1, with the changed copy: $tuloste"
[[ $tuloste == *$odotettu* && $tuloste == *"muutettu.rim: refused: $syy"* ]] ||
    virhe "the Windows build did not prove the replay and refuse the copy as the runner does ($syy): $tuloste"
echo "the copy with the record's time changed is refused: $syy"
