# SPDX-License-Identifier: GPL-3.0-or-later
# Fresh, private XDG folders under ${DIR} for one test run.
file(REMOVE_RECURSE "${DIR}")
file(MAKE_DIRECTORY "${DIR}/runtime" "${DIR}/data" "${DIR}/config")
file(CHMOD "${DIR}/runtime" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
set(ENV{XDG_RUNTIME_DIR} "${DIR}/runtime")
set(ENV{XDG_DATA_HOME} "${DIR}/data")
set(ENV{XDG_CONFIG_HOME} "${DIR}/config")
