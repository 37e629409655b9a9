#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from a finished build and checks it: its files, its control fields,
# its desktop entry, the licence named by the program and the help, and the unpacked program
# running the demonstration and finding its help and example table. The package and its unpacked
# tree stay in BUILD_DIR/paquet_verifie for the checks of Debian's and the software centres'
# tools (verifie_paquet_lintian.sh, verifie_paquet_appstream.sh).
# Usage: verifie_paquet.sh BUILD_DIR VERSION. Exit 77 (skipped) where Debian's tools are missing.
set -euo pipefail
construction="$1"
version="$2"
for outil in cpack dpkg-deb dpkg-shlibdeps dpkg-parsechangelog; do
  if ! command -v "$outil" >/dev/null; then
    echo "ignoré : $outil absent (paquet Debian non vérifié)"
    exit 77
  fi
done
travail="$(mktemp -d)"
trap 'rm -rf "$travail"' EXIT
echec() { echo "ÉCHEC : $*" >&2; exit 1; }
verifie="$construction/paquet_verifie"
rm -rf "$verifie"
mkdir -p "$verifie"

(cd "$construction" && cpack -G DEB -B "$verifie/paquets" >"$travail/cpack.log" 2>&1) ||
  { cat "$travail/cpack.log" >&2; echec "cpack -G DEB"; }
paquet="$(ls "$verifie"/paquets/probelog_*.deb)"

contenu="$(dpkg-deb -c "$paquet")"
for fichier in ./usr/bin/probelog ./usr/share/probelog/Probelog_help.pdf \
  ./usr/share/probelog/probelog.ini0 ./usr/share/applications/probelog.desktop \
  ./usr/share/icons/hicolor/48x48/apps/probelog.png \
  ./usr/share/icons/hicolor/256x256/apps/probelog.png \
  ./usr/share/doc/probelog/copyright ./usr/share/doc/probelog/changelog.gz \
  ./usr/share/metainfo/org.probelog.probelog.metainfo.xml; do
  grep -q " $fichier\$" <<<"$contenu" || echec "$fichier absent du paquet"
done

[ "$(dpkg-deb -f "$paquet" Package)" = probelog ] || echec "nom du paquet"
[ "$(dpkg-deb -f "$paquet" Version)" = "$version" ] || echec "version $(dpkg-deb -f "$paquet" Version) au lieu de $version"
dependances="$(dpkg-deb -f "$paquet" Depends)"
grep -q libqt6core6 <<<"$dependances" || echec "dépendances sans Qt 6 : « $dependances »"
grep -q libqt6serialport6 <<<"$dependances" || echec "dépendances sans Qt Serial Port : « $dependances »"

maintenance="$(dpkg-deb -f "$paquet" Maintainer)"
grep -Eq '^[^<]+ <[^@ ]+@[^@ ]+\.[a-z]+>$' <<<"$maintenance" || echec "adresse du mainteneur : « $maintenance »"
grep -Eqi '@(localhost|example\.)' <<<"$maintenance" && echec "adresse du mainteneur fictive : « $maintenance »"

# The changelog, in Debian's form: the package's version and maintainer in its newest entry.
racine="$verifie/racine"
dpkg-deb -x "$paquet" "$racine"
zcat "$racine/usr/share/doc/probelog/changelog.gz" >"$travail/changelog"
for champ in Version Maintainer; do
  valeur="$(dpkg-parsechangelog -l "$travail/changelog" -S "$champ")" ||
    echec "journal des modifications illisible"
  attendu="$version"
  [ "$champ" = Maintainer ] && attendu="$maintenance"
  [ "$valeur" = "$attendu" ] || echec "journal des modifications : $champ « $valeur » au lieu de « $attendu »"
done

# The desktop entry: the fields a menu needs, one main category.
bureau="$racine/usr/share/applications/probelog.desktop"
for champ in '^Type=Application$' '^Exec=probelog %f$' '^Icon=probelog$' '^Name\[fr\]=' '^Comment\[fr\]=' '^Categories=.*Science'; do
  grep -q "$champ" "$bureau" || echec "entrée de bureau sans $champ"
done
if command -v desktop-file-validate >/dev/null; then
  avis="$(desktop-file-validate "$bureau" 2>&1)" || echec "desktop-file-validate : $avis"
  [ -z "$avis" ] || echec "desktop-file-validate : $avis"
else
  echo "desktop-file-validate absent : entrée de bureau non validée"
fi

# The unpacked program: an installed copy, so its settings go to the user's folder, and it finds
# its shipped files in usr/share/probelog.
programme="$racine/usr/bin/probelog"
export HOME="$travail/maison" QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME"
unset XDG_CONFIG_HOME
aide="$("$programme" --help)"
grep -qF "Aide : $racine/usr/share/probelog/Probelog_help.pdf" <<<"$aide" || echec "aide introuvable : $aide"
grep -qF "Tableau d'exemple : $racine/usr/share/probelog/probelog.ini0" <<<"$aide" || echec "tableau d'exemple introuvable"
grep -qF "Réglages : $HOME/.config/Probelog" <<<"$aide" || echec "réglages hors du dossier de l'utilisateur"
# The version on the first line, then the licence; also on a terminal without a display.
version_programme="$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$programme" --version)" ||
  echec "--version sans écran : $version_programme"
[ "$(head -1 <<<"$version_programme")" = "probelog $version" ] || echec "--version : $version_programme"
grep -q 'GPL-3.0-or-later' <<<"$version_programme" || echec "--version ne nomme pas la licence"
# The help's first page names it too.
if command -v pdftotext >/dev/null; then
  premiere_page="$(pdftotext -f 1 -l 1 "$racine/usr/share/probelog/Probelog_help.pdf" -)"
  grep -q 'GPL-3.0-or-later' <<<"$premiere_page" || echec "la première page de l'aide ne nomme pas la licence"
else
  echo "pdftotext absent : première page de l'aide non lue"
fi

resume="$("$programme" --sans-fenetre --locale fr_FR --demo 50 --t0 10 --sortie "$travail/essai.txt")"
[ "$(sed -n 1p <<<"$resume")" = 50 ] || echec "démonstration : $resume"
[ -s "$travail/essai.txt" ] || echec "pas de fichier d'enregistrement"
[ -d "$HOME/.config/Probelog" ] || echec "dossier de réglages non créé"
echo "paquet vérifié : $(basename "$paquet"), $(wc -l <<<"$contenu") entrées"
