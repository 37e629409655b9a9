#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the tests of the core and of the files (util, acquisition, parametres, trace, serie) with
# clang, AddressSanitizer and UndefinedBehaviorSanitizer into build-sanitiseurs/ (see
# sanitiseurs.cmake) and runs them: any warning, leak, bad access or undefined behaviour fails.
# The tests that start the program itself (its runner) and the window tests are left to ./teste.sh.
# Extra arguments go to ctest.
set -euo pipefail
racine="$(cd "$(dirname "$0")/.." && pwd)"
construction="$racine/build-sanitiseurs"
cmake -C "$racine/scripts/sanitiseurs.cmake" -S "$racine" -B "$construction" >/dev/null
dossiers=(util acquisition parametres trace serie)
cibles=()
for d in "${dossiers[@]}"; do cibles+=(--target "tests_$d"); done
cmake --build "$construction" -j"$(nproc)" "${cibles[@]}"
cd "$construction"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
etiquettes="$(IFS='|'; echo "^(${dossiers[*]})\$")"
ctest --output-on-failure -j"$(nproc)" -L "$etiquettes" \
  -E '^(Execution|Execution_port|Journal_execution)(\.|$)|^Journal_cable$' "$@"
