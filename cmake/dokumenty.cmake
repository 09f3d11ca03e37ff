# SPDX-License-Identifier: GPL-3.0-or-later
# What a distribution expects beside the program: the manual pages, the
# package's copyright and changelog, and the AppStream metadata. The version
# and the addresses come from project() and the settings of ustawienia.cmake.
include(GNUInstallDirs)

set(KALMIRO_ZRZUTY "${KALMIRO_WWW}/zrzuty" CACHE STRING
    "Web folder holding the pictures of docs/zrzuty/, for the AppStream screenshots")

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

  # The AppStream ID is the web site's host reversed (com.example.kalmiro for
  # kalmiro.example.com), ending in the program's name.
  string(REGEX REPLACE "^[a-zA-Z]+://([^/:]+).*$" "\\1" host "${KALMIRO_WWW}")
  string(TOLOWER "${host}" host)
  string(REGEX REPLACE "^www\\." "" host "${host}")
  string(REPLACE "-" "_" host "${host}")
  string(REPLACE "." ";" czesci "${host}")
  list(REVERSE czesci)
  list(GET czesci -1 ostatnia)
  if(NOT ostatnia STREQUAL "kalmiro")
    list(APPEND czesci kalmiro)
  endif()
  list(JOIN czesci "." id)
  set(KALMIRO_APPSTREAM_ID "${id}" PARENT_SCOPE)
endfunction()
kalmiro_dane_wydania()

set(KALMIRO_FOLDER_DZWIEKU "${CMAKE_INSTALL_FULL_DATADIR}/kalmiro")

set(dok ${CMAKE_BINARY_DIR}/dokumenty)
configure_file(${CMAKE_SOURCE_DIR}/pakiet/kalmiro.1.in ${dok}/en/kalmiro.1 @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/pakiet/kalmiro.pl.1.in ${dok}/pl/kalmiro.1 @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/pakiet/copyright.in ${dok}/copyright @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/pakiet/kalmiro.metainfo.xml.in
               ${dok}/${KALMIRO_APPSTREAM_ID}.metainfo.xml @ONLY)
set(KALMIRO_METAINFO ${dok}/${KALMIRO_APPSTREAM_ID}.metainfo.xml)

# Debian wants these compressed, without a time stamp in the gzip header.
set(gz)
foreach(plik en/kalmiro.1 pl/kalmiro.1 changelog)
  if(plik STREQUAL "changelog")
    set(zrodlo ${CMAKE_SOURCE_DIR}/pakiet/changelog)
  else()
    set(zrodlo ${dok}/${plik})
  endif()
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
