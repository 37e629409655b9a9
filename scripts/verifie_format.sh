#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when clang-format (with the project's .clang-format) would change a C++ file of the tree
# as it stands: the files git knows and the new ones it does not ignore (build folders are
# ignored). Names each such file; `clang-format -i FILE` formats it.
set -euo pipefail
racine="$(cd "$(dirname "$0")/.." && pwd)"
cd "$racine"
if ! command -v clang-format >/dev/null; then
  echo "clang-format absent : ./scripts/installe_dependances.sh l'installe" >&2
  exit 1
fi
fichiers=()
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  while IFS= read -r -d '' f; do
    [ -f "$f" ] && fichiers+=("$f")
  done < <(git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h')
else
  while IFS= read -r -d '' f; do fichiers+=("$f"); done < <(
    find . -path './build*' -prune -o \( -name '*.cpp' -o -name '*.h' \) -print0)
fi
a_formater=()
for f in "${fichiers[@]}"; do
  if ! clang-format --style=file "$f" | cmp -s - "$f"; then a_formater+=("$f"); fi
done
if [ ${#a_formater[@]} -gt 0 ]; then
  echo "$(clang-format --version | head -1) changerait ${#a_formater[@]} fichier(s) :" >&2
  printf '  %s\n' "${a_formater[@]}" >&2
  echo "clang-format -i FICHIER les met en forme." >&2
  exit 1
fi
echo "format : ${#fichiers[@]} fichiers C++ conformes à .clang-format"
