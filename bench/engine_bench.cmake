# SPDX-License-Identifier: GPL-3.0-or-later
add_executable(bench_engine bench_engine.cpp)
target_link_libraries(bench_engine PRIVATE engine platform Qt6::Core)

add_executable(bench_wczytywanie bench_wczytywanie.cpp)
target_link_libraries(bench_wczytywanie PRIVATE engine platform Qt6::Core)
