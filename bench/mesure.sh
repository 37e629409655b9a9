#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds in Release and prints one line per speed and memory goal: the figure measured on this
# machine, then the goal. CPU times are user + system seconds of whole runs (medians of 5), so
# that a busy machine moves them less than wall-clock times; memory is the peak resident size.
#   bench/mesure.sh            (build folder: build-release beside the sources)
#   CONSTRUCTION=/tmp/b bench/mesure.sh
set -eu
racine=$(cd "$(dirname "$0")/.." && pwd)
construction=${CONSTRUCTION:-$racine/build-release}

cmake -S "$racine" -B "$construction" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$construction" -j2 --target probelog genere_relecture cpu_fenetre >/dev/null
cmake --build "$construction" -j2 --target bench_relecture bench_fenetre >/dev/null 2>&1 || true

travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT
export QT_QPA_PLATFORM=offscreen
probelog="$construction/probelog"

# genere NOM RECORDS: settings folder and automatic file of RECORDS records in $travail/NOM.
genere() {
    "$construction/bench/genere_relecture" "$travail/$1" "$2"
}
# One run: prints "CPU_SECONDS PEAK_KB".
une_mesure() {
    /usr/bin/time -f "%U %S %M" -o "$travail/temps" "$@" >/dev/null 2>"$travail/erreurs" || {
        cat "$travail/erreurs" >&2
        exit 1
    }
    awk '{ printf "%.3f %d\n", $1 + $2, $3 }' "$travail/temps"
}
# Median CPU seconds of 5 runs.
cpu_median() {
    for _ in 1 2 3 4 5; do une_mesure "$@"; done | awk '{ print $1 }' | sort -n | sed -n 3p
}
rejoue() {
    echo "$probelog --sans-fenetre --locale fr_FR --reglages $travail/$1" \
        "--rejouer $travail/$1/journal.txt --sortie $travail/$1/sortie.txt"
}
demo() {
    echo "$probelog --sans-fenetre --locale fr_FR --reglages $travail/un --demo $1" \
        "--sortie $travail/demo.txt"
}

genere un 1
genere jour 86400
genere million 1000000
genere semaine 604800

# 1. A day replayed by the whole process.
jour=$(cpu_median $(rejoue jour))
echo "$jour" | awk '{ printf "1. relecture d'\''une journée (86 400 blocs ;) : %.2f s CPU (objectif < 1 s, visé 0,3 s)\n", $1 }'

# 2. Bytes per stored point at a million points, beyond the one-point run.
un=$(une_mesure $(rejoue un) | awk '{ print $2 }')
million=$(une_mesure $(rejoue million) | awk '{ print $2 }')
demo_un=$(une_mesure $(demo 1) | awk '{ print $2 }')
demo_million=$(une_mesure $(demo 1000000) | awk '{ print $2 }')
awk -v a="$un" -v b="$million" -v c="$demo_un" -v d="$demo_million" 'BEGIN {
    printf "2. mémoire par point à 1 000 000 points : relecture %.0f octets, démonstration sans fenêtre %.0f octets (objectif <= 150)\n",
        (b - a) * 1024 / 1000000, (d - c) * 1024 / 1000000 }'

# 3. The benchmark against the whole process.
banc="$construction/bench/bench_relecture"
if [ -x "$banc" ]; then
    # The median of 5 repetitions, like the whole runs it is compared with.
    banc_ms=$("$banc" --benchmark_filter=BM_relecture_fichier_automatique \
        --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
        --benchmark_format=csv 2>/dev/null | awk -F, '/fichier_automatique.*_median/ { print $4 }')
    awk -v b="$banc_ms" -v p="$jour" 'BEGIN {
        printf "3. banc de relecture (blocs ;, rapport du mode sans fenêtre) : %.2f s CPU, processus entier %.2f s, écart %+.0f %% (objectif : à 20 %% près)\n",
            b / 1000, p, (p - b / 1000) * 100 / p }'
else
    echo "3. banc de relecture : Google Benchmark absent, non mesuré (objectif : à 20 % près)"
fi

# 4. The window in a fast demonstration continuing a test of 0, 100,000 and 1,000,000 points:
# the CPU time per point (the wait sleeps) and the points a second the window keeps (a pass of
# the benchmark is 300 points).
banc="$construction/bench/bench_fenetre"
if [ -x "$banc" ]; then
    "$banc" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
        --benchmark_format=csv 2>/dev/null | awk -F, '
        /_median/ { split($1, n, "/"); ms[n[2]] = 1000 / $7; ps[n[2]] = 300000 / $3 }
        END {
            printf "4. fenêtre, travail par point hors attente (démonstration rapide) : %.2f ms à 0 point, %.2f ms à 100 000, %.2f ms à 1 000 000 ; %.0f, %.0f et %.0f points par seconde (objectif <= 1 ms, constant ; près de 100 points par seconde)\n",
                ms[0], ms[100000], ms[1000000], ps[0], ps[100000], ps[1000000] }'
else
    echo "4. fenêtre : Google Benchmark absent, non mesuré (objectif <= 1 ms par point, constant de 0 à 1 000 000 points)"
fi

# 5. A week against a day, per record.
semaine=$(cpu_median $(rejoue semaine))
awk -v j="$jour" -v s="$semaine" 'BEGIN {
    printf "5. relecture et enregistrement d'\''une semaine (604 800 blocs) : %.2f s CPU, %.2f us par bloc contre %.2f us pour une journée, rapport %.2f (objectif : proportionnel, rapport proche de 1)\n",
        s, s * 1e6 / 604800, j * 1e6 / 86400, (s / 604800) / (j / 86400) }'

# 6. The window's CPU use over a minute at one record a second (the demonstration at its pace,
# the plot, the heartbeat, the journal), after a test of 0 and 100,000 points.
cmake --build "$construction" -j2 --target cpu_fenetre >/dev/null
cpu0=$("$construction/bench/cpu_fenetre" 60 0 2>/dev/null | awk '{ print $1 }')
cpu1=$("$construction/bench/cpu_fenetre" 60 100000 2>/dev/null | awk '{ print $1 }')
echo "6. fenêtre à un enregistrement par seconde : ${cpu0} % d'un cœur (test commencé), ${cpu1} % après 100 000 points (objectif <= 0,3 %)"
