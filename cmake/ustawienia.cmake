# SPDX-License-Identifier: GPL-3.0-or-later
# Values the program shows or links to, set once at configure time
# (cmake -DKALMIRO_WWW=... etc.) and handed to the code through
# the generated header UstawieniaBudowy.h.
set(KALMIRO_WWW "http://kalmiro.example.com" CACHE STRING "Product web site")
set(KALMIRO_AUTOR "Autor programu" CACHE STRING "Maker's name shown in the options window")
set(KALMIRO_EMAIL "autor@example.com" CACHE STRING "Maker's e-mail address")
set(KALMIRO_PLATNOSCI "platnosci.example.com" CACHE STRING "Host of the payment service for donations")
set(KALMIRO_KONTO "0" CACHE STRING "Maker's account number at the payment service")

configure_file(${CMAKE_CURRENT_LIST_DIR}/UstawieniaBudowy.h.in
               ${CMAKE_BINARY_DIR}/generated/UstawieniaBudowy.h @ONLY)
include_directories(${CMAKE_BINARY_DIR}/generated)

# The version is stated once, in project(); everything that shows or
# compares it takes it from the generated WersjaProgramu.h.
string(REPLACE "." "," KALMIRO_WERSJA_TEKST "${PROJECT_VERSION}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/WersjaProgramu.h.in
               ${CMAKE_BINARY_DIR}/generated/WersjaProgramu.h @ONLY)
