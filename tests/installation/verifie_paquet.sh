#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from a finished build and checks it: its files, its control fields,
# and the unpacked program running the demonstration and finding its help and example table.
# Usage: verifie_paquet.sh BUILD_DIR VERSION. Exit 77 (skipped) where Debian's tools are missing.
set -euo pipefail
construction="$1"
version="$2"
for outil in cpack dpkg-deb dpkg-shlibdeps; do
  if ! command -v "$outil" >/dev/null; then
    echo "ignoré : $outil absent (paquet Debian non vérifié)"
    exit 77
  fi
done
travail="$(mktemp -d)"
trap 'rm -rf "$travail"' EXIT
echec() { echo "ÉCHEC : $*" >&2; exit 1; }

(cd "$construction" && cpack -G DEB -B "$travail/paquets" >"$travail/cpack.log" 2>&1) ||
  { cat "$travail/cpack.log" >&2; echec "cpack -G DEB"; }
paquet="$(ls "$travail"/paquets/probelog_*.deb)"

contenu="$(dpkg-deb -c "$paquet")"
for fichier in ./usr/bin/probelog ./usr/share/probelog/Probelog_help.pdf \
  ./usr/share/probelog/probelog.ini0 ./usr/share/applications/probelog.desktop \
  ./usr/share/icons/hicolor/48x48/apps/probelog.png \
  ./usr/share/icons/hicolor/256x256/apps/probelog.png; do
  grep -q " $fichier\$" <<<"$contenu" || echec "$fichier absent du paquet"
done

[ "$(dpkg-deb -f "$paquet" Package)" = probelog ] || echec "nom du paquet"
[ "$(dpkg-deb -f "$paquet" Version)" = "$version" ] || echec "version $(dpkg-deb -f "$paquet" Version) au lieu de $version"
dependances="$(dpkg-deb -f "$paquet" Depends)"
grep -q libqt6core6 <<<"$dependances" || echec "dépendances sans Qt 6 : « $dependances »"
grep -q libqt6serialport6 <<<"$dependances" || echec "dépendances sans Qt Serial Port : « $dependances »"

# The desktop entry: the fields a menu needs.
dpkg-deb -x "$paquet" "$travail/racine"
bureau="$travail/racine/usr/share/applications/probelog.desktop"
for champ in '^Type=Application$' '^Exec=probelog %f$' '^Icon=probelog$' '^Name\[fr\]=' '^Comment\[fr\]=' '^Categories=.*Science'; do
  grep -q "$champ" "$bureau" || echec "entrée de bureau sans $champ"
done
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$bureau"; fi

# The unpacked program: an installed copy, so its settings go to the user's folder, and it finds
# its shipped files in usr/share/probelog.
programme="$travail/racine/usr/bin/probelog"
export HOME="$travail/maison" QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME"
unset XDG_CONFIG_HOME
aide="$("$programme" --help)"
grep -qF "Aide : $travail/racine/usr/share/probelog/Probelog_help.pdf" <<<"$aide" || echec "aide introuvable : $aide"
grep -qF "Tableau d'exemple : $travail/racine/usr/share/probelog/probelog.ini0" <<<"$aide" || echec "tableau d'exemple introuvable"
grep -qF "Réglages : $HOME/.config/Probelog" <<<"$aide" || echec "réglages hors du dossier de l'utilisateur"
[ "$("$programme" --version)" = "probelog $version" ] || echec "--version"

resume="$("$programme" --sans-fenetre --locale fr_FR --demo 50 --t0 10 --sortie "$travail/essai.txt")"
[ "$(sed -n 1p <<<"$resume")" = 50 ] || echec "démonstration : $resume"
[ -s "$travail/essai.txt" ] || echec "pas de fichier d'enregistrement"
[ -d "$HOME/.config/Probelog" ] || echec "dossier de réglages non créé"
echo "paquet vérifié : $(basename "$paquet"), $(wc -l <<<"$contenu") entrées"
