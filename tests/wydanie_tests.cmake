# SPDX-License-Identifier: GPL-3.0-or-later
# The release: one version everywhere, the command line's answers, and the
# metadata a distribution and a software centre read.
kalmiro_test(test_wydanie SOURCES test_wydanie.cpp LIBS forms platform engine GUI)
target_compile_definitions(test_wydanie PRIVATE KALMIRO_WERSJA_PROJEKTU="${PROJECT_VERSION}")

# The command line's answers, from the built program with no display.
add_test(NAME linia_polecen COMMAND ${CMAKE_COMMAND} -DPROG=$<TARGET_FILE:kalmiro>
         -DDIR=${CMAKE_CURRENT_BINARY_DIR}/xdg-linia_polecen -DWERSJA=${PROJECT_VERSION}
         -P ${CMAKE_CURRENT_SOURCE_DIR}/linia_polecen.cmake)
set_tests_properties(linia_polecen PROPERTIES ENVIRONMENT "LANG=C.UTF-8" TIMEOUT 300)

# A version written out by hand goes stale with the next release; only the
# generated WersjaProgramu.h may hold it. (The data file's "2,0" in engine/ is
# the file format's version, not the program's.)
add_test(NAME wersja_w_zrodlach COMMAND ${CMAKE_COMMAND} -DZRODLA=${CMAKE_SOURCE_DIR}
         -P ${CMAKE_CURRENT_SOURCE_DIR}/wersja_w_zrodlach.cmake)

find_program(APPSTREAMCLI appstreamcli)
if(APPSTREAMCLI AND KALMIRO_METAINFO)
  add_test(NAME metainfo COMMAND ${APPSTREAMCLI} validate --no-net --pedantic ${KALMIRO_METAINFO})
endif()
