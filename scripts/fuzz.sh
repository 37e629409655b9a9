#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets of fuzz/ in build-sanitiseurs/ (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, the core instrumented: see sanitiseurs.cmake) and runs each for
# SECONDES (30 by default), as many at once as there are processors. Each target's corpus grows
# in build-sanitiseurs/corpus/TARGET between runs. A crash, a leak, a sanitizer report or an input
# that hangs fails, with the target's report and the input kept beside its corpus.
# Usage: fuzz.sh [SECONDES] [TARGET...]
set -euo pipefail
racine="$(cd "$(dirname "$0")/.." && pwd)"
construction="$racine/build-sanitiseurs"
secondes="${1:-30}"
shift || true
cibles=("$@")
if [ ${#cibles[@]} -eq 0 ]; then
  for source in "$racine"/fuzz/fuzz_*.cpp; do cibles+=("$(basename "$source" .cpp)"); done
fi
cmake -C "$racine/scripts/sanitiseurs.cmake" -S "$racine" -B "$construction" >/dev/null
arguments=()
for c in "${cibles[@]}"; do arguments+=(--target "$c"); done
cmake --build "$construction" -j"$(nproc)" "${arguments[@]}"

export QT_QPA_PLATFORM=offscreen
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
lance() {
  local cible="$1" corpus="$construction/corpus/$1" trouvailles="$construction/trouvailles/$1"
  mkdir -p "$corpus" "$trouvailles"
  local code=0
  "$construction/fuzz/$cible" "$corpus" -max_total_time="$secondes" -timeout=20 \
    -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$trouvailles/" \
    >"$construction/fuzz/$cible.log" 2>&1 || code=$?
  echo "$code" >"$construction/fuzz/$cible.code"
}
en_cours=0
for c in "${cibles[@]}"; do
  if [ "$en_cours" -ge "$(nproc)" ]; then
    wait -n
    en_cours=$((en_cours - 1))
  fi
  lance "$c" &
  en_cours=$((en_cours + 1))
done
wait
echecs=()
for c in "${cibles[@]}"; do
  journal="$construction/fuzz/$c.log"
  if [ "$(cat "$construction/fuzz/$c.code")" = 0 ]; then
    executions="$(grep -m1 -o 'number_of_executed_units: *[0-9]*' "$journal" | grep -o '[0-9]*$')"
    echo "$c : ${executions:-?} entrées en $secondes s, rien trouvé"
  else
    echecs+=("$c")
    echo "ÉCHEC $c ($journal) :" >&2
    grep -E -A30 '^==[0-9]+==ERROR|runtime error|^SUMMARY' "$journal" | head -60 >&2 ||
      tail -40 "$journal" >&2
    for entree in "$construction/trouvailles/$c"/*; do
      if [ -e "$entree" ]; then echo "entrée gardée : $entree (« $construction/fuzz/$c FICHIER » la rejoue)" >&2; fi
    done
  fi
done
[ ${#echecs[@]} -eq 0 ]
