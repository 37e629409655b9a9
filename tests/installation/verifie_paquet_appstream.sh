#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The software-centre metadata of the package that verifie_paquet.sh made and unpacked, checked by
# appstreamcli with its desktop entry and icon: any error or warning fails, the other remarks are
# shown. The check stays off the network (the screenshot's address is not fetched). Exit 77
# (skipped) where appstreamcli is not installed.
# Usage: verifie_paquet_appstream.sh BUILD_DIR VERSION
set -euo pipefail
if ! command -v appstreamcli >/dev/null; then
  echo "ignoré : appstreamcli absent (./scripts/installe_dependances.sh l'installe)"
  exit 77
fi
echec() { echo "ÉCHEC : $*" >&2; exit 1; }
racine="$1/paquet_verifie/racine"
version="$2"
metainfo="$racine/usr/share/metainfo/org.probelog.probelog.metainfo.xml"
appstreamcli validate --no-net --explain "$metainfo" || echec "appstreamcli validate"
appstreamcli validate-tree --no-net "$racine" || echec "appstreamcli validate-tree"
# The newest release, made from CHANGELOG.md, is the package's version.
[ "$(grep -m1 -o '<release version="[^"]*"' "$metainfo")" = "<release version=\"$version\"" ] ||
  echec "la dernière version des métadonnées n'est pas $version"
echo "appstream : métadonnées valides"
