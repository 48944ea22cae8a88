#!/usr/bin/env bash
# Every translation of kielet/ passes msgfmt's checks: the PO syntax, the header, and c-format texts whose %s
# the translation keeps. Skipped (77) where gettext's msgfmt is not installed.
# Usage: po_tarkistus.sh KIELET_FOLDER
set -euo pipefail
if ! command -v msgfmt >/dev/null; then
    echo "SKIP: msgfmt not found (Debian package gettext); the PO files are not checked"
    exit 77
fi
shopt -s nullglob
tiedostot=("$1"/*.po)
((${#tiedostot[@]} > 0)) || { echo "no PO files in $1"; exit 1; }
for po in "${tiedostot[@]}"; do
    msgfmt --check --statistics -o /dev/null "$po"
done
