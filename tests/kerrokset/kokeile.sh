#!/usr/bin/env bash
# Builds each layer probe and expects it to fail on its one include: the header is not on the library's path.
# Usage: kokeile.sh BUILD_FOLDER TARGET=HEADER...
set -euo pipefail
. "$(dirname "$0")/../tuki/yhteiset.sh"
rakennus=$1
shift
for koe in "$@"; do
    kohde=${koe%%=*} otsake=${koe#*=}
    if tuloste=$(cmake --build "$rakennus" --target "$kohde" 2>&1); then
        virhe "$kohde: $otsake was found from a layer below it"
    fi
    # GCC says "HEADER: No such file or directory", clang (Emscripten's) "'HEADER' file not found".
    grep -qF -e "$otsake: No such file or directory" -e "'$otsake' file not found" <<<"$tuloste" ||
        virhe "$kohde failed for another reason than the missing $otsake:"$'\n'"$tuloste"
    echo "$kohde: $otsake not found, as it must not be"
done
