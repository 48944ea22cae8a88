#!/usr/bin/env bash
# The page's tests in Chromium: aja.sh PAGE_FOLDER NATIVE_BUILD_FOLDER [TEST_FILE...] (all of them when none is
# named). The native build gives the scenario runner and the daily maze's server. The Node packages come from the lock file (npm ci) the first time and whenever the lock file changes;
# after that the tests need no network.
set -euo pipefail
tama=$(cd "$(dirname "$0")" && pwd)
sivu=$(realpath "$1") natiivi=$(realpath "$2")
[[ -f $sivu/index.html ]] || { echo "no page in $sivu (make web)" >&2; exit 1; }
[[ -x $natiivi/tools/headless/rimputin-headless ]] || { echo "no native build in $natiivi" >&2; exit 1; }
command -v npm >/dev/null || { echo "npm is missing (it comes with Node.js)" >&2; exit 1; }
if ! cmp -s "$tama/package-lock.json" "$tama/node_modules/.rimputin-lukko" 2>/dev/null; then
    (cd "$tama" && npm ci --no-audit --no-fund)
    cp "$tama/package-lock.json" "$tama/node_modules/.rimputin-lukko"
fi
cd "$tama"
shift 2
(($# > 0)) || set -- sivu.test.mjs ohjain.test.mjs kosketus.test.mjs uusinta.test.mjs paiva.test.mjs
RIMPUTIN_SIVU=$sivu RIMPUTIN_NATIIVI=$natiivi RIMPUTIN_PALVELIN=$natiivi/palvelin/rimputin-palvelin exec node --test --test-concurrency=1 "$@"
