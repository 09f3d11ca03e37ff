# SPDX-License-Identifier: GPL-3.0-or-later
# Runs one test binary, with the arguments in ARGS, with fresh, private XDG folders.
include(${CMAKE_CURRENT_LIST_DIR}/foldery_xdg.cmake)
separate_arguments(argumenty UNIX_COMMAND "${ARGS}")
execute_process(COMMAND "${PROG}" ${argumenty} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${PROG} failed: ${rc}")
endif()
