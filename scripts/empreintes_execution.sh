#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints one digest per run of the command-line runner (what it prints, the record file, the
# summary file): replays of each record layout, demonstrations with and without t0, an opened
# file, the same file continued. The PC's clock that the demonstration's times come from is
# masked. A rebuilt program whose behaviour must not change prints the same lines.
#   scripts/empreintes_execution.sh BUILD_FOLDER
set -eu
construction=$(cd "$1" && pwd)
probelog="$construction/probelog"
travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT
export QT_QPA_PLATFORM=offscreen HOME="$travail/maison" TZ=Europe/Paris
mkdir -p "$HOME"

"$construction/bench/genere_relecture" "$travail/csv" 5000
# The printout layout: a value line, then the line with the date and time.
mkdir -p "$travail/impression"
awk 'BEGIN { printf "WTW\r\nentete\r\n\r\n"
  for (s = 0; s < 900; s++) {
    c = 600 + (s % 600 < 300 ? s % 300 : 300 - s % 300)
    printf "Cond %d \265S/cm 22.%d \260C\r\n26.09.2009 04:%02d:%02d\r\n", c, s % 10, 19 + int(s / 60), s % 60 }
}' >"$travail/impression/journal.txt"

# Masks the PC's date-times (demonstration rows, file names, the t0 line of the summary).
masque() {
    sed -E 's#[0-9]{1,4}[/.-][0-9]{1,2}[/.-][0-9]{2,4}[ T][0-9]{2}[:H][0-9]{2}[:'"'"'][0-9]{2}(\.[0-9]+Z?)?#<date>#g'
}
run() {
    nom=$1
    shift
    rm -f "$travail"/sortie*
    "$probelog" --sans-fenetre --locale fr_FR "$@" >"$travail/out" 2>"$travail/err" || echo "code $?" >>"$travail/out"
    {
        cat "$travail/out"
        for f in "$travail"/sortie*; do [ -f "$f" ] && { echo "== $(basename "$f")"; cat "$f"; }; done
    } | sed "s#$travail#<travail>#g" | masque | sha256sum | awk -v n="$nom" '{ print $1, n }'
}
run rejoue_csv --reglages "$travail/csv" --rejouer "$travail/csv/journal.txt" --sortie "$travail/sortie.txt"
run rejoue_csv_t0 --reglages "$travail/csv" --rejouer "$travail/csv/journal.txt" --t0 100 --masse 500 --sortie "$travail/sortie.txt"
run rejoue_impression --reglages "$travail/csv" --rejouer "$travail/impression/journal.txt" --t0 50 --sortie "$travail/sortie.txt"
run demo --reglages "$travail/csv" --demo 300 --sortie "$travail/sortie.txt"
run demo_t0 --reglages "$travail/csv" --demo 400 --t0 100 --masse 500 --sortie "$travail/sortie.txt"
"$probelog" --sans-fenetre --locale fr_FR --reglages "$travail/csv" --rejouer "$travail/csv/journal.txt" --t0 100 --sortie "$travail/ouvert.txt" >/dev/null 2>&1
run ouvre --reglages "$travail/csv" --ouvrir "$travail/ouvert.txt" --sortie "$travail/sortie.txt"
run ouvre_t0 --reglages "$travail/csv" --ouvrir "$travail/ouvert.txt" --comme probelog --t0 200 --sortie "$travail/sortie.txt"
run continue --reglages "$travail/csv" --ouvrir "$travail/ouvert.txt" --demo 50 --sortie "$travail/sortie.txt"
