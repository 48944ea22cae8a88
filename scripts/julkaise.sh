#!/usr/bin/env bash
# make release: the player's downloads in dist/ - the Debian package and the Windows zip, each from a release
# build of its own (the release-linux and release-win64 workflow presets: no tests, no sanitizers) - then each
# tried as a player uses it, by the same scripts as the tests of the test builds.
set -euo pipefail
cd "$(dirname "$0")/.."
paketit=build/release-paketit
rm -rf "$paketit"
# The Linux build first: it draws the pictures that the Windows zip carries.
cmake --workflow --preset release-linux
cmake --workflow --preset release-win64
mkdir -p dist
rm -f dist/rimputin_*.deb dist/rimputin-*-win64.zip
cp "$paketit"/*.deb "$paketit"/*.zip dist/
echo "== the Debian package"
tests/julkaisu/deb.sh dist/rimputin_*.deb
echo "== the Windows zip under Wine"
export WINEPREFIX=$PWD/build/release-win64/wineprefix
tests/wine/alusta.sh
trap tests/wine/lopeta.sh EXIT
tests/julkaisu/zip.sh dist/rimputin-*-win64.zip
echo "== dist/:"
ls -l dist/
