# SPDX-License-Identifier: GPL-3.0-or-later
# The calendar synchronisation against a local Radicale and Xandikos it starts
# itself:
#   build/bench/bench_synchronizacja [TASKS [UPLOADED[,UPLOADED...] [SERVER]]]
# Needs radicale, xandikos, gnome-keyring and dbus-daemon (tools/packages.txt).
add_executable(bench_synchronizacja bench_synchronizacja.cpp)
target_include_directories(bench_synchronizacja PRIVATE ${CMAKE_SOURCE_DIR}/tests/pomoc)
target_link_libraries(bench_synchronizacja PRIVATE pomoc_testow platform engine Qt6::Core)
target_compile_definitions(bench_synchronizacja PRIVATE KALMIRO_FOLDER_BUDOWY="${CMAKE_BINARY_DIR}"
                           KALMIRO_ZRODLA="${CMAKE_SOURCE_DIR}"
                           KALMIRO_TELEFON="${CMAKE_SOURCE_DIR}/tests/pomoc/telefon.py")
add_dependencies(bench_synchronizacja kalmiro_kalendarz)
