# SPDX-License-Identifier: GPL-3.0-or-later
# Fails on a program version written into the sources by hand: "Kalmiro 2.0",
# "wersja 2.0" or a quoted "2,0". Comment lines do not count.
#   cmake -DZRODLA=<source folder> -P wersja_w_zrodlach.cmake
set(wzory "Kalmiro [0-9]+[.,][0-9]" "wersj[a-z]* [0-9]+[.,][0-9]" "\"[0-9]+,[0-9]+\"")
set(pliki)
foreach(folder app forms platform bench resources pakiet tools cmake)
  file(GLOB_RECURSE p "${ZRODLA}/${folder}/*.cpp" "${ZRODLA}/${folder}/*.h" "${ZRODLA}/${folder}/*.ui"
       "${ZRODLA}/${folder}/*.desktop" "${ZRODLA}/${folder}/*.in" "${ZRODLA}/${folder}/*.sh"
       "${ZRODLA}/${folder}/*.cmake" "${ZRODLA}/${folder}/CMakeLists.txt")
  list(APPEND pliki ${p})
endforeach()
if(NOT pliki)
  message(FATAL_ERROR "no sources under ${ZRODLA}")
endif()
set(bledy "")
foreach(plik IN LISTS pliki)
  # One list item per line: a ";" would split a line, a "[" could join two.
  file(READ "${plik}" tekst)
  string(REGEX REPLACE "[][;]" "_" tekst "${tekst}")
  string(REPLACE "\n" ";" wiersze "${tekst}")
  set(n 0)
  foreach(w IN LISTS wiersze)
    math(EXPR n "${n} + 1")
    if(w MATCHES "^[ \t]*(//|# |#$|#!|\\*|/\\*|\\.\\\\\")")
      continue()
    endif()
    foreach(wzor IN LISTS wzory)
      if(w MATCHES "${wzor}")
        string(APPEND bledy "${plik}:${n}: ${w}\n")
        break()
      endif()
    endforeach()
  endforeach()
endforeach()
if(bledy)
  message(FATAL_ERROR "the version written by hand instead of taken from project():\n${bledy}")
endif()
