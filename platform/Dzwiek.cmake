# SPDX-License-Identifier: GPL-3.0-or-later
# The default reminder sound: looked for beside the executable, else in the
# installed data folder.
include(GNUInstallDirs)
target_compile_definitions(platform PRIVATE
  KALMIRO_FOLDER_DANYCH="${CMAKE_INSTALL_FULL_DATADIR}/kalmiro")
configure_file(${CMAKE_SOURCE_DIR}/resources/Blubup.wav ${CMAKE_BINARY_DIR}/Blubup.wav COPYONLY)
install(FILES ${CMAKE_SOURCE_DIR}/resources/Blubup.wav DESTINATION ${CMAKE_INSTALL_DATADIR}/kalmiro)
