# SPDX-License-Identifier: GPL-3.0-or-later
# kalmiro --version and --help: the answer on standard output, exit 0, and
# nothing else done: no lock file, no data folder, no display needed.
#   cmake -DPROG=build/kalmiro -DDIR=folder -DWERSJA=2.0 [-DEMAIL=address] -P linia_polecen.cmake
include(${CMAKE_CURRENT_LIST_DIR}/foldery_xdg.cmake)
# A program that went on to open a window would fail here at once.
unset(ENV{DISPLAY})
unset(ENV{WAYLAND_DISPLAY})
set(ENV{QT_QPA_PLATFORM} "xcb")

function(sprawdz opis)
  cmake_parse_arguments(A "" "" "ARGS;WYJSCIE" ${ARGN})
  execute_process(COMMAND "${PROG}" ${A_ARGS}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  if(NOT rc STREQUAL "0")
    message(FATAL_ERROR "${opis}: exit ${rc}\n${out}${err}")
  endif()
  if(NOT err STREQUAL "")
    message(FATAL_ERROR "${opis}: wrote to standard error:\n${err}")
  endif()
  foreach(wzor IN LISTS A_WYJSCIE)
    if(NOT out MATCHES "${wzor}")
      message(FATAL_ERROR "${opis}: output does not match '${wzor}':\n${out}")
    endif()
  endforeach()
  file(GLOB zostawione "${DIR}/runtime/*" "${DIR}/data/*" "${DIR}/config/*")
  if(zostawione)
    message(FATAL_ERROR "${opis}: left behind ${zostawione}")
  endif()
endfunction()

string(REPLACE "." "\\." w "${WERSJA}")
sprawdz("--version" ARGS --version WYJSCIE "^Kalmiro ${w}\n$")
sprawdz("--help" ARGS --help WYJSCIE "^Użycie: kalmiro \\[h\\]\n" "--version" "--help" "dane\\.dat")
# The address for reports, only where the build has one.
execute_process(COMMAND "${PROG}" --help OUTPUT_VARIABLE pomoc)
if(EMAIL)
  string(FIND "${pomoc}" "Błędy zgłaszaj na adres ${EMAIL}." jest)
else()
  string(FIND "${pomoc}" "Błędy" jest)
  math(EXPR jest "-1 - ${jest}")
endif()
if(jest LESS 0)
  message(FATAL_ERROR "--help and the address for reports (\"${EMAIL}\"):\n${pomoc}")
endif()
# After "h", and with other arguments around it, the answer is the same.
sprawdz("h --version" ARGS h --version WYJSCIE "^Kalmiro ${w}\n$")
sprawdz("-x --help --version" ARGS -x --help --version WYJSCIE "^Użycie:")

# Standard output that cannot be written is a failure, not a silent 0.
if(EXISTS /dev/full)
  execute_process(COMMAND sh -c "exec \"$0\" --version > /dev/full" "${PROG}" RESULT_VARIABLE rc)
  if(rc STREQUAL "0")
    message(FATAL_ERROR "--version into a full disk ended with 0")
  endif()
endif()
