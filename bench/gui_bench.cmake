# SPDX-License-Identifier: GPL-3.0-or-later
# GUI benchmarks: built, never run by ctest. Run them offscreen, for example
#   QT_QPA_PLATFORM=offscreen build/bench/bench_wyswietl
add_executable(bench_wyswietl bench_wyswietl.cpp)
target_include_directories(bench_wyswietl PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(bench_wyswietl PRIVATE forms platform engine Qt6::Widgets)
add_executable(bench_tick bench_tick.cpp)
target_include_directories(bench_tick PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(bench_tick PRIVATE forms platform engine Qt6::Widgets)
