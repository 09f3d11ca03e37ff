# SPDX-License-Identifier: GPL-3.0-or-later
# Runs one test binary with fresh, private XDG folders.
include(${CMAKE_CURRENT_LIST_DIR}/foldery_xdg.cmake)
execute_process(COMMAND "${PROG}" ${ARGS} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${PROG} failed: ${rc}")
endif()
