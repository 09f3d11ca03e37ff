# SPDX-License-Identifier: GPL-3.0-or-later
# GUI benchmarks: built, never run by ctest. Run them offscreen, for example
#   QT_QPA_PLATFORM=offscreen build/bench/bench_wyswietl
add_executable(bench_wyswietl bench_wyswietl.cpp)
target_link_libraries(bench_wyswietl PRIVATE pomoc_testow_gui forms platform engine Qt6::Widgets)
add_executable(bench_tick bench_tick.cpp)
target_link_libraries(bench_tick PRIVATE pomoc_testow_gui forms platform engine Qt6::Widgets)
