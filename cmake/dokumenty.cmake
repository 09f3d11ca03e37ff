# SPDX-License-Identifier: GPL-3.0-or-later
# What a distribution expects beside the program: the manual pages, the
# package's copyright and changelog, the menu entry and the AppStream
# metadata. The version and the addresses come from project() and the
# settings of ustawienia.cmake.
include(GNUInstallDirs)

set(KALMIRO_ZRZUTY "" CACHE STRING
    "Web folder holding the pictures of docs/zrzuty/, for the AppStream screenshots; empty: the web site's /zrzuty")

# The AppStream metadata and the menu entry for the settings in scope, into
# `folder`, both named after the ID.
function(kalmiro_metadane folder)
  set(KALMIRO_METAINFO_DODATKI "")
  if(KALMIRO_AUTOR)
    string(APPEND KALMIRO_METAINFO_DODATKI "  <developer_name>${KALMIRO_AUTOR}</developer_name>\n")
  endif()
  if(KALMIRO_WWW)
    string(APPEND KALMIRO_METAINFO_DODATKI "  <url type=\"homepage\">${KALMIRO_WWW}</url>\n")
  endif()
  if(KALMIRO_ZRZUTY)
    set(KALMIRO_ADRES_ZRZUTOW "${KALMIRO_ZRZUTY}")
  elseif(KALMIRO_WWW)
    string(REGEX REPLACE "/+$" "" KALMIRO_ADRES_ZRZUTOW "${KALMIRO_WWW}")
    string(APPEND KALMIRO_ADRES_ZRZUTOW "/zrzuty")
  endif()
  file(READ ${CMAKE_SOURCE_DIR}/pakiet/kalmiro.metainfo.xml.in tresc)
  # The screenshots are pictures on the web: none without a place for them.
  if(NOT KALMIRO_ADRES_ZRZUTOW)
    string(REGEX REPLACE "  <screenshots>.*</screenshots>\n" "" tresc "${tresc}")
  endif()
  file(CONFIGURE OUTPUT ${folder}/${KALMIRO_APPSTREAM_ID}.metainfo.xml CONTENT "${tresc}" @ONLY)
  configure_file(${CMAKE_SOURCE_DIR}/resources/kalmiro.desktop.in ${folder}/${KALMIRO_APPSTREAM_ID}.desktop @ONLY)
endfunction()

# The Flatpak manifest for the settings in scope, into `folder`, named after
# the ID; the settings given reach the build in the sandbox.
function(kalmiro_manifest_flatpak folder)
  set(KALMIRO_FLATPAK_USTAWIENIA "")
  foreach(ustawienie KALMIRO_ID KALMIRO_WWW KALMIRO_AUTOR KALMIRO_EMAIL KALMIRO_PLATNOSCI KALMIRO_KONTO KALMIRO_ZRZUTY)
    if(ustawienie STREQUAL "KALMIRO_ID")
      set(wartosc "${KALMIRO_APPSTREAM_ID}")
    else()
      set(wartosc "${${ustawienie}}")
    endif()
    if(wartosc)
      string(REPLACE "'" "''" wartosc "${wartosc}")
      string(APPEND KALMIRO_FLATPAK_USTAWIENIA "      - '-D${ustawienie}=${wartosc}'\n")
    endif()
  endforeach()
  configure_file(${CMAKE_SOURCE_DIR}/pakiet/flatpak.yml.in ${folder}/${KALMIRO_APPSTREAM_ID}.yml @ONLY)
endfunction()

function(kalmiro_dane_wydania)
  # The release date is that of the changelog's newest entry, which must be
  # this version's: a release that forgets the changelog stops here.
  file(STRINGS ${CMAKE_SOURCE_DIR}/pakiet/changelog kalmiro_changelog)
  list(GET kalmiro_changelog 0 kalmiro_pierwszy)
  if(NOT kalmiro_pierwszy MATCHES "^kalmiro \\(([^)]+)\\)")
    message(FATAL_ERROR "pakiet/changelog: the first line names no version")
  endif()
  if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "pakiet/changelog: the newest entry is ${CMAKE_MATCH_1}, "
                        "project() says ${PROJECT_VERSION}; add an entry for it")
  endif()
  foreach(wiersz IN LISTS kalmiro_changelog)
    if(wiersz MATCHES "^ -- .*  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
      set(dzien ${CMAKE_MATCH_1})
      set(rok ${CMAKE_MATCH_3})
      set(miesiace Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
      list(FIND miesiace ${CMAKE_MATCH_2} miesiac)
      math(EXPR miesiac "${miesiac} + 1")
      break()
    endif()
  endforeach()
  if(NOT miesiac GREATER 0)
    message(FATAL_ERROR "pakiet/changelog: no date in the newest entry")
  endif()
  string(LENGTH "${dzien}" n)
  if(n EQUAL 1)
    set(dzien "0${dzien}")
  endif()
  if(miesiac LESS 10)
    set(miesiac "0${miesiac}")
  endif()
  set(KALMIRO_DATA_WYDANIA "${rok}-${miesiac}-${dzien}" PARENT_SCOPE)
endfunction()
kalmiro_dane_wydania()

set(KALMIRO_FOLDER_DZWIEKU "${CMAKE_INSTALL_FULL_DATADIR}/kalmiro")

# What the documents say of the maker, only where the build was given it:
# the manual pages' section on faults (the e-mail address, the web site) and
# their author.
set(man_en "")
set(man_pl "")
if(KALMIRO_EMAIL)
  string(CONCAT man_en "Please report faults by e\\-mail to\n.MT ${KALMIRO_EMAIL}\n.ME ,\n"
                       "saying what you did, what you expected and what happened, and the version\nthat\n"
                       ".B kalmiro \\-\\-version\nprints.\n")
  string(CONCAT man_pl "Błędy prosimy zgłaszać e\\-mailem na adres\n.MT ${KALMIRO_EMAIL}\n.ME ,\n"
                       "opisując, co zostało zrobione, czego się spodziewano i co się stało, oraz\n"
                       "podając wersję wypisaną przez\n.BR \"kalmiro \\-\\-version\" .\n")
endif()
if(KALMIRO_WWW)
  if(KALMIRO_EMAIL)
    string(APPEND man_en ".PP\n")
    string(APPEND man_pl ".PP\n")
  endif()
  string(APPEND man_en "Web site:\n.UR ${KALMIRO_WWW}\n.UE\n")
  string(APPEND man_pl "Strona WWW:\n.UR ${KALMIRO_WWW}\n.UE\n")
endif()
set(KALMIRO_MAN_BLEDY_EN "")
set(KALMIRO_MAN_BLEDY_PL "")
if(KALMIRO_EMAIL OR KALMIRO_WWW)
  set(KALMIRO_MAN_BLEDY_EN ".SH BUGS\n${man_en}")
  set(KALMIRO_MAN_BLEDY_PL ".SH BŁĘDY\n${man_pl}")
endif()
set(KALMIRO_MAN_AUTOR_EN "")
set(KALMIRO_MAN_AUTOR_PL "")
if(KALMIRO_AUTOR)
  set(KALMIRO_MAN_AUTOR_EN ".SH AUTHOR\n${KALMIRO_AUTOR}\n")
  set(KALMIRO_MAN_AUTOR_PL ".SH AUTOR\n${KALMIRO_AUTOR}\n")
endif()
if(KALMIRO_AUTOR)
  set(KALMIRO_PRAWA "${KALMIRO_AUTOR}")
else()
  set(KALMIRO_PRAWA "the authors of Kalmiro")
endif()
set(KALMIRO_NAGLOWEK_PRAW "")
if(KALMIRO_AUTOR AND KALMIRO_EMAIL)
  string(APPEND KALMIRO_NAGLOWEK_PRAW "Upstream-Contact: ${KALMIRO_AUTOR} <${KALMIRO_EMAIL}>\n")
endif()
if(KALMIRO_WWW)
  string(APPEND KALMIRO_NAGLOWEK_PRAW "Source: ${KALMIRO_WWW}\n")
endif()

set(dok ${CMAKE_BINARY_DIR}/dokumenty)
configure_file(${CMAKE_SOURCE_DIR}/pakiet/kalmiro.1.in ${dok}/en/kalmiro.1 @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/pakiet/kalmiro.pl.1.in ${dok}/pl/kalmiro.1 @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/pakiet/copyright.in ${dok}/copyright @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/pakiet/changelog ${dok}/changelog @ONLY)
kalmiro_metadane(${dok})
set(KALMIRO_METAINFO ${dok}/${KALMIRO_APPSTREAM_ID}.metainfo.xml)
set(KALMIRO_DESKTOP ${dok}/${KALMIRO_APPSTREAM_ID}.desktop)
# Flatpak wants an ID of three parts at least; a build without one gets no manifest.
if(KALMIRO_APPSTREAM_ID MATCHES "^[^.]+\\.[^.]+\\.")
  kalmiro_manifest_flatpak(${CMAKE_BINARY_DIR}/flatpak)
endif()

# Debian wants these compressed, without a time stamp in the gzip header.
set(gz)
foreach(plik en/kalmiro.1 pl/kalmiro.1 changelog)
  set(zrodlo ${dok}/${plik})
  get_filename_component(folder ${dok}/gz/${plik} DIRECTORY)
  add_custom_command(
    OUTPUT ${dok}/gz/${plik}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${CMAKE_COMMAND} -E copy ${zrodlo} ${dok}/gz/${plik}
    COMMAND gzip -9nf ${dok}/gz/${plik}
    DEPENDS ${zrodlo}
    VERBATIM)
  list(APPEND gz ${dok}/gz/${plik}.gz)
endforeach()
add_custom_target(kalmiro_dokumenty ALL DEPENDS ${gz})

install(FILES ${dok}/gz/en/kalmiro.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${dok}/gz/pl/kalmiro.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/pl/man1)
install(FILES ${dok}/copyright ${dok}/gz/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kalmiro)
install(FILES ${KALMIRO_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${KALMIRO_DESKTOP} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
