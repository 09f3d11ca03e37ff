# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up time, idle memory and instructions to the first paint against two
# minimal Qt Widgets programs; needs Xvfb (trayer for a tray, dbus-daemon for
# a session bus, valgrind for the counts) when run:
#   build/bench/bench_start [RUNS [COUNTED_RUNS]]
# It reads /proc and talks to the X server itself, so it is built on Linux
# only, with the libxcb the platform links.
if(NOT KALMIRO_XCB_LIB)
  return()
endif()

add_executable(bench_minimal minimal.cpp)
target_link_libraries(bench_minimal PRIVATE Qt6::Widgets)
add_executable(bench_minimal_etykieta minimal.cpp)
target_link_libraries(bench_minimal_etykieta PRIVATE Qt6::Widgets)
target_compile_definitions(bench_minimal_etykieta PRIVATE MINIMAL_ETYKIETA)

add_executable(bench_start bench_start.cpp)
target_include_directories(bench_start PRIVATE ${KALMIRO_XCB_INCLUDE})
target_link_libraries(bench_start PRIVATE platform engine Qt6::Core ${KALMIRO_XCB_LIB})
target_compile_definitions(bench_start PRIVATE
  KALMIRO_PROGRAM="$<TARGET_FILE:kalmiro>"
  MINIMAL_PROGRAM="$<TARGET_FILE:bench_minimal>"
  MINIMAL_ETYKIETA_PROGRAM="$<TARGET_FILE:bench_minimal_etykieta>")
# The programs measured are built with the harness.
add_dependencies(bench_start kalmiro bench_minimal bench_minimal_etykieta)
