#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes the screenshot of the software-centre metadata: the main window of the built program
# during a tracer test (the fast demonstration, its baseline, t0 and the breakthrough curve), on a
# virtual screen under openbox, written to paquet/capture_fenetre_principale.png or to the given
# file. The clicks are placed by the window's layout and the waits by the demonstration's pace:
# look at the picture.
# The project's site serves that file at the address the metadata give.
# Usage: capture_fenetre.sh [FICHIER.png]
set -euo pipefail
racine="$(cd "$(dirname "$0")/.." && pwd)"
sortie="$(realpath -m "${1:-$racine/paquet/capture_fenetre_principale.png}")"
programme="$racine/build/probelog"
[ -x "$programme" ] || { echo "construisez d'abord : ./scripts/construit.sh" >&2; exit 1; }
travail="$(mktemp -d)"
processus=()
fin() {
  for p in "${processus[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$travail"
}
trap fin EXIT

# Settings as the first start writes them, then the working folder (line 1), the demonstration
# (line 2) and its fast pace (line 6), in Windows-1252 with CR LF as the program writes them.
"$programme" --sans-fenetre --reglages "$travail" --locale fr_FR --demo 1 \
  --sortie "$travail/premier.txt" >/dev/null 2>&1
mkdir -p "$travail/essais"
sed -i -e "1s|.*|$travail/essais/\r|" -e "2s|.*|true\r|" -e "6s|.*|true\r|" "$travail/Probelog.prm"

exec {affichage}<> <(:)
Xvfb -displayfd "$affichage" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
processus+=($!)
read -r -t 20 numero <&"$affichage"
export DISPLAY=":$numero" QT_QPA_PLATFORM=xcb
openbox >/dev/null 2>&1 &
processus+=($!)
"$programme" --reglages "$travail" --locale fr_FR >/dev/null 2>&1 &
processus+=($!)
fenetre="$(xdotool search --sync --name '^Probelog  ' | head -1)"
xdotool windowmove --sync "$fenetre" 0 0
sleep 2
# Start (base), about 130 points of baseline, the t0 button of the question panel, about 270
# points of the breakthrough curve (the fast demonstration gives about 90 points a second).
xdotool mousemove --window "$fenetre" 75 168 click 1
sleep 1.5
xdotool mousemove --window "$fenetre" 889 119 click 1
sleep 3
import -window "$fenetre" "$sortie"
echo "$sortie : $(identify -format '%wx%h' "$sortie")"
