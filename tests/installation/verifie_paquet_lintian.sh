#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Debian's checks of the package that verifie_paquet.sh made: any lintian error or warning fails;
# the informational tags are shown. Exit 77 (skipped) where lintian is not installed.
# Usage: verifie_paquet_lintian.sh BUILD_DIR
set -euo pipefail
if ! command -v lintian >/dev/null; then
  echo "ignoré : lintian absent (./scripts/installe_dependances.sh l'installe)"
  exit 77
fi
paquet="$(ls "$1"/paquet_verifie/paquets/probelog_*.deb)"
# Lintian's own profile, whatever the vendor of the machine that builds.
code=0
lintian --profile debian --fail-on error,warning --display-info --no-tag-display-limit \
  "$paquet" || code=$?
[ "$code" -eq 0 ] || { echo "ÉCHEC : lintian $(basename "$paquet")" >&2; exit 1; }
echo "lintian : $(basename "$paquet") sans erreur ni avertissement"
