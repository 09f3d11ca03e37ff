# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up time and idle memory against a minimal Qt Widgets program; needs
# Xvfb (and trayer for a tray) when run: build/bench/bench_start [RUNS]
find_path(KALMIRO_XCB_INCLUDE xcb/xcb.h)
find_library(KALMIRO_XCB_LIB xcb)
if(NOT KALMIRO_XCB_INCLUDE OR NOT KALMIRO_XCB_LIB)
  message(STATUS "bench_start left out: libxcb1-dev is not installed")
  return()
endif()

add_executable(bench_minimal minimal.cpp)
target_link_libraries(bench_minimal PRIVATE Qt6::Widgets)

add_executable(bench_start bench_start.cpp)
target_include_directories(bench_start PRIVATE ${KALMIRO_XCB_INCLUDE})
target_link_libraries(bench_start PRIVATE platform engine Qt6::Core ${KALMIRO_XCB_LIB})
target_compile_definitions(bench_start PRIVATE
  KALMIRO_PROGRAM="$<TARGET_FILE:kalmiro>"
  MINIMAL_PROGRAM="$<TARGET_FILE:bench_minimal>")
# Both programs are measured, so building the harness builds them.
add_dependencies(bench_start kalmiro bench_minimal)
