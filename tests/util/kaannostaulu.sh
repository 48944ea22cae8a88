#!/usr/bin/env bash
# The translation table holds what a translator has written and nothing else: an entry marked fuzzy, one not yet
# translated and the header stay out of it; a translated one, also one written over several lines, goes in.
# Usage: kaannostaulu.sh KIELET_FOLDER
set -euo pipefail
kansio=$(mktemp -d)
trap 'rm -rf "$kansio"' EXIT
cat >"$kansio/xx.po" <<'PO'
# A made-up language.
#, fuzzy
msgid ""
msgstr ""
"Content-Type: text/plain; charset=UTF-8\n"

msgid "Valitse:"
msgstr "Choose:"

#: shell/valikko.cpp
#, fuzzy, c-format
msgid "Sija %s"
msgstr "Guessed %s"

msgid "Tyhjä"
msgstr ""

#, c-format
msgid "Aika %s"
msgstr ""
"Time "
"%s €"
PO
python3 "$1/taulu.py" "$kansio/taulu.cpp" "$kansio/xx.po"
odotus='static const Kaannos kKaannokset_xx[] = {
    {"Aika %s", "Time %s \x80"},
    {"Valitse:", "Choose:"},
};
const KielenTaulu kKielet[] = {
    {"xx", kKaannokset_xx, 2},'
if ! diff <(echo "$odotus") <(sed -n '/^static const Kaannos kKaannokset_xx/,/{"xx"/p' "$kansio/taulu.cpp") >&2; then
    echo "the table is not as expected" >&2
    exit 1
fi
echo "the fuzzy, the untranslated and the header left out; two translations in"
