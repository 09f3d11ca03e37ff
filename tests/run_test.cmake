# SPDX-License-Identifier: GPL-3.0-or-later
# Runs one test binary with fresh, private XDG folders.
file(REMOVE_RECURSE "${DIR}")
file(MAKE_DIRECTORY "${DIR}/runtime" "${DIR}/data" "${DIR}/config")
file(CHMOD "${DIR}/runtime" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
set(ENV{XDG_RUNTIME_DIR} "${DIR}/runtime")
set(ENV{XDG_DATA_HOME} "${DIR}/data")
set(ENV{XDG_CONFIG_HOME} "${DIR}/config")
execute_process(COMMAND "${PROG}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${PROG} failed: ${rc}")
endif()
