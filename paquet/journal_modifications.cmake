# SPDX-License-Identifier: GPL-3.0-or-later
# Reads CHANGELOG.md (Keep a Changelog: "## [version] - yyyy-mm-dd", "### Group", "- item" with
# indented continuation lines, free paragraphs) and writes what the package and the software
# centres need from it:
#   the Debian changelog of the package, every version newest first, lines of at most 80
#   characters;
#   the <release> elements of the AppStream metadata, in the variable named by SORTIE_APPSTREAM.
# The "Unreleased" section stays out of both. The newest version must be VERSION.
#
# probelog_journal_modifications(SOURCE f VERSION v PAQUET name MAINTENEUR "Name <address>"
#                                SORTIE_DEBIAN file SORTIE_APPSTREAM variable)

# CMake lists split on ';' and do not split inside brackets: both are set aside while the text is
# cut into lines and words, and given back on output.
string(ASCII 1 _pl_point_virgule)
string(ASCII 2 _pl_ouvre)
string(ASCII 3 _pl_ferme)

function(_pl_protege texte sortie)
  string(REPLACE ";" "${_pl_point_virgule}" texte "${texte}")
  string(REPLACE "[" "${_pl_ouvre}" texte "${texte}")
  string(REPLACE "]" "${_pl_ferme}" texte "${texte}")
  set(${sortie} "${texte}" PARENT_SCOPE)
endfunction()

function(_pl_rend texte sortie)
  string(REPLACE "${_pl_point_virgule}" ";" texte "${texte}")
  string(REPLACE "${_pl_ouvre}" "[" texte "${texte}")
  string(REPLACE "${_pl_ferme}" "]" texte "${texte}")
  set(${sortie} "${texte}" PARENT_SCOPE)
endfunction()

# `texte` cut into lines of at most `largeur` characters, the first starting with `tete`, the
# others with `suite`.
function(_pl_coupe texte tete suite largeur sortie)
  string(REPLACE " " ";" mots "${texte}")
  set(resultat "")
  set(ligne "${tete}")
  set(vide TRUE)
  foreach(mot IN LISTS mots)
    if(mot STREQUAL "")
      continue()
    endif()
    string(LENGTH "${ligne} ${mot}" longueur)
    if(NOT vide AND longueur GREATER largeur)
      string(APPEND resultat "${ligne}\n")
      set(ligne "${suite}${mot}")
    elseif(vide)
      set(ligne "${ligne}${mot}")
    else()
      set(ligne "${ligne} ${mot}")
    endif()
    set(vide FALSE)
  endforeach()
  string(APPEND resultat "${ligne}\n")
  _pl_rend("${resultat}" resultat)
  set(${sortie} "${resultat}" PARENT_SCOPE)
endfunction()

function(_pl_xml texte sortie)
  _pl_rend("${texte}" texte)
  string(REPLACE "&" "&amp;" texte "${texte}")
  string(REPLACE "<" "&lt;" texte "${texte}")
  string(REPLACE ">" "&gt;" texte "${texte}")
  # Software centres show plain text: Markdown's code marks go.
  string(REPLACE "`" "" texte "${texte}")
  set(${sortie} "${texte}" PARENT_SCOPE)
endfunction()

# The date of a Debian changelog entry: "Sun, 13 Dec 2026 12:00:00 +0000".
function(_pl_date_debian annee mois jour sortie)
  string(REGEX REPLACE "^0" "" m "${mois}")
  string(REGEX REPLACE "^0" "" j "${jour}")
  # Day of the week (Sakamoto), 0 = Sunday.
  set(decalages 0 3 2 5 0 3 5 1 4 6 2 4)
  math(EXPR indice "${m} - 1")
  list(GET decalages ${indice} decalage)
  set(a ${annee})
  if(m LESS 3)
    math(EXPR a "${a} - 1")
  endif()
  math(EXPR semaine "(${a} + ${a} / 4 - ${a} / 100 + ${a} / 400 + ${decalage} + ${j}) % 7")
  set(jours Sun Mon Tue Wed Thu Fri Sat)
  set(noms_mois Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(GET jours ${semaine} nom_jour)
  list(GET noms_mois ${indice} nom_mois)
  set(${sortie} "${nom_jour}, ${jour} ${nom_mois} ${annee} 12:00:00 +0000" PARENT_SCOPE)
endfunction()

function(probelog_journal_modifications)
  cmake_parse_arguments(A "" "SOURCE;VERSION;PAQUET;MAINTENEUR;SORTIE_DEBIAN;SORTIE_APPSTREAM" ""
                        ${ARGN})
  file(READ "${A_SOURCE}" contenu)
  _pl_protege("${contenu}" contenu)
  string(REPLACE "\n" ";" lignes "${contenu}")
  # The end of the file closes the last version.
  list(APPEND lignes "## ${_pl_ouvre}fin${_pl_ferme}")

  set(debian "")
  set(appstream "")
  set(versions "")
  set(version "") # the version being read, empty outside one
  set(element "") # the paragraph or item being read
  set(genre "")   # of `element`: paragraphe or point
  set(debian_version "")
  set(appstream_version "")
  set(dans_liste FALSE)

  foreach(ligne IN LISTS lignes)
    # A blank line, a heading, a new item or a line that is no continuation ends the element.
    set(fin_element TRUE)
    if(ligne MATCHES "^  +[^ ]" AND NOT element STREQUAL "")
      set(fin_element FALSE)
    elseif(ligne MATCHES "^[^-#  ]" AND genre STREQUAL "paragraphe")
      set(fin_element FALSE)
    endif()
    if(fin_element AND NOT element STREQUAL "" AND NOT version STREQUAL "")
      _pl_xml("${element}" xml)
      if(genre STREQUAL "point")
        _pl_coupe("${element}" "    - " "      " 80 texte)
        if(NOT dans_liste)
          string(APPEND appstream_version "        <ul>\n")
          set(dans_liste TRUE)
        endif()
        string(APPEND appstream_version "          <li>${xml}</li>\n")
      else()
        _pl_coupe("${element}" "  * " "    " 80 texte)
        if(dans_liste)
          string(APPEND appstream_version "        </ul>\n")
          set(dans_liste FALSE)
        endif()
        string(APPEND appstream_version "        <p>${xml}</p>\n")
      endif()
      string(APPEND debian_version "${texte}")
      set(element "")
    elseif(fin_element)
      set(element "")
    endif()

    if(ligne MATCHES "^## ")
      if(NOT version STREQUAL "")
        if(dans_liste)
          string(APPEND appstream_version "        </ul>\n")
          set(dans_liste FALSE)
        endif()
        _pl_date_debian(${annee} ${mois} ${jour} date)
        string(APPEND debian "${A_PAQUET} (${version}) unstable; urgency=medium\n\n"
               "${debian_version}\n -- ${A_MAINTENEUR}  ${date}\n\n")
        string(APPEND appstream
               "    <release version=\"${version}\" date=\"${annee}-${mois}-${jour}\">\n"
               "      <description>\n${appstream_version}      </description>\n"
               "    </release>\n")
        list(APPEND versions "${version}")
      endif()
      set(version "")
      set(debian_version "")
      set(appstream_version "")
      if(ligne MATCHES "^## ${_pl_ouvre}([0-9][^${_pl_ferme}]*)${_pl_ferme} - ([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9]) *$")
        set(version "${CMAKE_MATCH_1}")
        set(annee "${CMAKE_MATCH_2}")
        set(mois "${CMAKE_MATCH_3}")
        set(jour "${CMAKE_MATCH_4}")
      elseif(NOT ligne MATCHES "^## ${_pl_ouvre}(Unreleased|fin)${_pl_ferme}")
        _pl_rend("${ligne}" ligne)
        message(FATAL_ERROR "${A_SOURCE} : titre de version illisible « ${ligne} » "
                            "(attendu : ## [version] - aaaa-mm-jj)")
      endif()
    elseif(version STREQUAL "")
      # Outside a version: the file's own introduction, or what is not released yet.
    elseif(ligne MATCHES "^### +(.*)$")
      set(element "${CMAKE_MATCH_1}:")
      set(genre "paragraphe")
    elseif(ligne MATCHES "^[-*] +(.*)$")
      set(element "${CMAKE_MATCH_1}")
      set(genre "point")
    elseif(ligne MATCHES "^ +(.*)$" AND NOT element STREQUAL "")
      string(APPEND element " ${CMAKE_MATCH_1}")
    elseif(NOT ligne STREQUAL "")
      if(element STREQUAL "")
        set(element "${ligne}")
        set(genre "paragraphe")
      else()
        string(APPEND element " ${ligne}")
      endif()
    endif()
  endforeach()

  set(derniere "")
  if(versions)
    list(GET versions 0 derniere)
  endif()
  if(NOT derniere STREQUAL A_VERSION)
    message(FATAL_ERROR "${A_SOURCE} : la version la plus récente est « ${derniere} », le projet "
                        "est en ${A_VERSION} : écrivez ce qui change dans une section "
                        "## [${A_VERSION}] - aaaa-mm-jj.")
  endif()
  string(REGEX REPLACE "\n+$" "\n" debian "${debian}")
  file(WRITE "${A_SORTIE_DEBIAN}" "${debian}")
  set(${A_SORTIE_APPSTREAM} "${appstream}" PARENT_SCOPE)
endfunction()
