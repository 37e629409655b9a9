#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the tests of a test program that FILTRE names, each in its own process and all at once,
# then shows their outputs in order: for cases that mostly wait (a cable left out for seconds, a
# port tried again each second), whose waits then overlap. Exit 0 when every one passed.
# Usage: en_parallele.sh PROGRAMME FILTRE
set -uo pipefail
programme="$1"
filtre="$2"
travail="$(mktemp -d)"
trap 'rm -rf "$travail"' EXIT

# "Suite." then "  Test  # GetParam() = ..." lines.
noms=()
suite=""
while IFS= read -r ligne; do
  case "$ligne" in
    "  "*)
      nom="${ligne#  }"
      noms+=("$suite${nom%%  *}")
      ;;
    *) suite="$ligne" ;;
  esac
done < <("$programme" --gtest_list_tests --gtest_filter="$filtre" 2>/dev/null)
if [ "${#noms[@]}" -eq 0 ]; then
  echo "ÉCHEC : aucun essai ne répond à $filtre" >&2
  exit 1
fi

pids=()
for i in "${!noms[@]}"; do
  "$programme" --gtest_filter="${noms[$i]}" >"$travail/$i.txt" 2>&1 &
  pids[i]=$!
done
code=0
for i in "${!noms[@]}"; do
  wait "${pids[$i]}" || code=1
  cat "$travail/$i.txt"
done
exit "$code"
