#!/usr/bin/env bash
# Installs the Debian packages that the named make commands need (scripts/paketit.txt) and that are missing,
# without questions, through sudo when not root. With -n it only prints each command's list and what is missing.
# Usage: scripts/asenna.sh [-n] COMMAND...
set -euo pipefail
lista=$(dirname "$0")/paketit.txt
kuiva=0
if [[ ${1:-} == -n ]]; then
    kuiva=1
    shift
fi

# rivi NAME: the packages of the line NAME, with the names of other lines opened into theirs.
rivi() {
    local sanat sana
    sanat=$(sed -n "s/^$1:[[:space:]]*//p" "$lista")
    [[ -n $sanat ]] || { echo "asenna.sh: no line '$1:' in $lista" >&2; return 1; }
    for sana in $sanat; do
        if grep -q "^$sana:" "$lista"; then rivi "$sana"; else echo "$sana"; fi
    done
}

asennettu() { [[ $(dpkg-query -W -f='${Status}' "$1" 2>/dev/null) == 'install ok installed' ]]; }

tarvitaan=()
for komento in "$@"; do
    luettelo=$(rivi "$komento")
    mapfile -t paketit < <(awk '!nahty[$0]++' <<<"$luettelo")
    ((kuiva)) && echo "make $komento needs: ${paketit[*]}"
    tarvitaan+=("${paketit[@]}")
done
puuttuu=()
for p in $(printf '%s\n' "${tarvitaan[@]}" | awk '!nahty[$0]++'); do
    asennettu "$p" || puuttuu+=("$p")
done
if ((kuiva)); then
    echo "missing here: ${puuttuu[*]:-(none)}"
    exit 0
fi
((${#puuttuu[@]})) || exit 0

echo "installing: ${puuttuu[*]}"
sudo=()
(($(id -u) == 0)) || sudo=(sudo)
# Other builds on the machine may be installing too: wait for their lock rather than fail.
apt=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600)
# The package lists are fetched once: first on a machine that has none, else when the install fails on lists
# that are stale or lack a package.
paivitetty=0
if ! compgen -G '/var/lib/apt/lists/*_Packages*' >/dev/null; then
    "${apt[@]}" update
    paivitetty=1
fi
if ! "${apt[@]}" install -y "${puuttuu[@]}"; then
    ((paivitetty == 0)) || exit 1
    "${apt[@]}" update
    "${apt[@]}" install -y "${puuttuu[@]}"
fi
