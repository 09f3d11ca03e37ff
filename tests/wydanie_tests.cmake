# SPDX-License-Identifier: GPL-3.0-or-later
# The release: one version everywhere, the command line's answers, and the
# metadata a distribution and a software centre read.
kalmiro_test(test_wydanie SOURCES test_wydanie.cpp LIBS forms platform engine GUI)
target_compile_definitions(test_wydanie PRIVATE KALMIRO_WERSJA_PROJEKTU="${PROJECT_VERSION}")

# The command line's answers, from the built program with no display.
add_test(NAME linia_polecen COMMAND ${CMAKE_COMMAND} -DPROG=$<TARGET_FILE:kalmiro>
         -DDIR=${CMAKE_CURRENT_BINARY_DIR}/xdg-linia_polecen -DWERSJA=${PROJECT_VERSION} "-DEMAIL=${KALMIRO_EMAIL}"
         -P ${CMAKE_CURRENT_SOURCE_DIR}/linia_polecen.cmake)
set_tests_properties(linia_polecen PROPERTIES ENVIRONMENT "LANG=C.UTF-8" TIMEOUT 300)

# tools/run.sh starts no program as root on a desktop.
add_test(NAME run_sh COMMAND ${CMAKE_COMMAND} -DZRODLA=${CMAKE_SOURCE_DIR} -DDIR=${CMAKE_CURRENT_BINARY_DIR}/run_sh
         -P ${CMAKE_CURRENT_SOURCE_DIR}/run_sh.cmake)

# A version written out by hand goes stale with the next release; only the
# generated WersjaProgramu.h may hold it. (The data file's "2,0" in engine/ is
# the file format's version, not the program's.)
add_test(NAME wersja_w_zrodlach COMMAND ${CMAKE_COMMAND} -DZRODLA=${CMAKE_SOURCE_DIR}
         -P ${CMAKE_CURRENT_SOURCE_DIR}/wersja_w_zrodlach.cmake)

# The metadata and the menu entry as this build makes them, and as a build
# given every setting makes them.
function(kalmiro_metadane_pelne folder)
  set(KALMIRO_WWW "https://www.kalmiro-planer.test")
  set(KALMIRO_AUTOR "Jan Kowalski")
  set(KALMIRO_ZRZUTY "")
  kalmiro_id_aplikacji("${KALMIRO_WWW}" KALMIRO_APPSTREAM_ID)
  kalmiro_metadane(${folder})
  set(id_pelne ${KALMIRO_APPSTREAM_ID} PARENT_SCOPE)
  # Flatpak's ID, of three parts, given outright.
  set(KALMIRO_ID "test.kalmiro_planer.Kalmiro")
  set(KALMIRO_APPSTREAM_ID "${KALMIRO_ID}")
  kalmiro_manifest_flatpak(${folder})
endfunction()
kalmiro_metadane_pelne(${CMAKE_CURRENT_BINARY_DIR}/metadane-pelne)
set(pelne ${CMAKE_CURRENT_BINARY_DIR}/metadane-pelne/${id_pelne})

find_program(APPSTREAMCLI appstreamcli)
if(APPSTREAMCLI)
  # The program's name alone, the ID of a build without a web site, is no
  # reverse domain name; that one finding is expected there.
  set(zastap)
  if(NOT KALMIRO_APPSTREAM_ID MATCHES "\\.")
    set(zastap --override=cid-desktopapp-is-not-rdns=info)
  endif()
  add_test(NAME metainfo COMMAND ${APPSTREAMCLI} validate --no-net --pedantic ${zastap} ${KALMIRO_METAINFO})
  add_test(NAME metainfo_pelne COMMAND ${APPSTREAMCLI} validate --no-net --pedantic ${pelne}.metainfo.xml)
endif()
find_program(FLATPAK_BUILDER flatpak-builder REQUIRED)
add_test(NAME flatpak_manifest COMMAND ${CMAKE_COMMAND}
         -DMANIFEST=${CMAKE_CURRENT_BINARY_DIR}/metadane-pelne/test.kalmiro_planer.Kalmiro.yml
         -DID=test.kalmiro_planer.Kalmiro -DZRODLA=${CMAKE_SOURCE_DIR} -P ${CMAKE_CURRENT_SOURCE_DIR}/flatpak_manifest.cmake)
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
if(DESKTOP_FILE_VALIDATE)
  add_test(NAME wpis_menu COMMAND ${DESKTOP_FILE_VALIDATE} ${KALMIRO_DESKTOP} ${pelne}.desktop)
endif()
