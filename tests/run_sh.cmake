# SPDX-License-Identifier: GPL-3.0-or-later
# tools/run.sh: root on a desktop gets the packages installed and a plain word,
# nothing built and nothing started; root without a desktop, and a user,
# get the program built and started. The real run.sh and deps.sh run on a
# copy of tools/ whose build.sh and program only leave a mark.
#   cmake -DZRODLA=source -DDIR=folder -P run_sh.cmake
file(REMOVE_RECURSE "${DIR}")
file(MAKE_DIRECTORY "${DIR}/tools" "${DIR}/build")
file(COPY "${ZRODLA}/tools/run.sh" "${ZRODLA}/tools/deps.sh" "${ZRODLA}/tools/packages.txt"
     DESTINATION "${DIR}/tools")
file(WRITE "${DIR}/tools/build.sh" "touch \"${DIR}/zbudowany\"\n")
file(WRITE "${DIR}/build/kalmiro" "#!/bin/sh\ntouch \"${DIR}/uruchomiony\"\n")
file(CHMOD "${DIR}/build/kalmiro" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

# env -u takes the test's own desktop away first.
function(uruchom opis)
  cmake_parse_arguments(A "ODMOWA" "" "ENV" ${ARGN})
  file(REMOVE "${DIR}/zbudowany" "${DIR}/uruchomiony")
  execute_process(COMMAND env -u DISPLAY -u WAYLAND_DISPLAY -u SUDO_USER -u PKEXEC_UID ${A_ENV}
                          bash "${DIR}/tools/run.sh"
                  RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET TIMEOUT 120)
  if(A_ODMOWA)
    if(rc EQUAL 0 OR NOT err MATCHES "not started as root" OR EXISTS "${DIR}/zbudowany"
       OR EXISTS "${DIR}/uruchomiony")
      message(FATAL_ERROR "${opis}: expected a refusal, got exit ${rc}:\n${err}")
    endif()
  elseif(NOT rc EQUAL 0 OR NOT EXISTS "${DIR}/zbudowany" OR NOT EXISTS "${DIR}/uruchomiony")
    message(FATAL_ERROR "${opis}: expected a build and a start, got exit ${rc}:\n${err}")
  endif()
endfunction()

execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
if(uid STREQUAL "0")
  uruchom("root, X11 desktop" ODMOWA ENV DISPLAY=:0)
  uruchom("root, Wayland desktop" ODMOWA ENV WAYLAND_DISPLAY=wayland-0)
  uruchom("root through sudo" ODMOWA ENV SUDO_USER=ja)
  uruchom("root without a desktop")
else()
  uruchom("a user on a desktop" ENV DISPLAY=:0)
endif()
