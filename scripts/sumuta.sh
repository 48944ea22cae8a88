#!/usr/bin/env bash
# Runs every libFuzzer target of the fuzz build, one after the other; on a failure shows the end of its log.
# Usage: scripts/sumuta.sh           the same fixed inputs on every run, in build/fuzz/ajo (make test)
#        scripts/sumuta.sh SECONDS   each target that long, growing its corpus in build/fuzz/korpus (make fuzz-long);
#                                    a target given a count of runs below runs that many instead, however long it takes
set -euo pipefail
juuri=$(cd "$(dirname "$0")/.." && pwd)/build/fuzz
aika=${1:-}
kansio=$juuri/ajo
# The replay reader and check take files from anyone (the leaderboard's uploads): ten million runs at the least.
declare -A vahintaan=([uusinta_fuzz]=10000000)
[[ -z $aika ]] || kansio=$juuri/pitka
mkdir -p "$kansio"
for f in "$juuri"/tests/fuzz/*_fuzz; do
    nimi=${f##*/}
    if [[ -n $aika ]]; then
        mkdir -p "$juuri/korpus/$nimi"
        # Absolute paths: a target may change its working folder when it starts.
        valinnat=("-max_total_time=$aika" -print_final_stats=1 "-artifact_prefix=$kansio/" "$juuri/korpus/$nimi")
        if [[ -n ${vahintaan[$nimi]:-} ]]; then
            valinnat[0]=-runs=${vahintaan[$nimi]}  # as long as that takes
        fi
    else
        valinnat=(-runs=20000 -seed=1 -max_total_time=120)
    fi
    echo "-- $nimi ${valinnat[*]}"
    loki=$kansio/$nimi.log
    if ! (cd "$kansio" && "$f" "${valinnat[@]}") >"$loki" 2>&1; then
        tail -n 60 "$loki"
        exit 1
    fi
    if [[ -n $aika ]]; then
        grep -E '^(Done|stat::number_of_executed_units|#[0-9]+ *DONE)' "$loki" || tail -n 3 "$loki"
    else
        tail -n 1 "$loki"
    fi
done
