# SPDX-License-Identifier: GPL-3.0-or-later
# Who makes the program and where it lives, set once at configure time
# (cmake -DKALMIRO_WWW=..., or tools/deb.sh -DKALMIRO_WWW=...; the README's
# "Settings of a build" lists them) and handed to the code through the
# generated header UstawieniaBudowy.h, and to the manual pages, the package
# and the AppStream metadata. Each is empty unless given: a build without one
# leaves out whatever would show it, and says so here.
set(KALMIRO_WWW "" CACHE STRING "Product web site with its scheme (https://...); empty: none")
set(KALMIRO_AUTOR "" CACHE STRING "Maker's name, shown in the options window and the metadata")
set(KALMIRO_EMAIL "" CACHE STRING "Maker's e-mail address, for reports of faults")
set(KALMIRO_PLATNOSCI "" CACHE STRING "Host of the payment service that takes donations")
set(KALMIRO_KONTO "" CACHE STRING "Maker's account number at the payment service")
set(KALMIRO_ID "" CACHE STRING
    "AppStream ID (reverse DNS, e.g. org.example.Kalmiro); empty: the web site's host reversed")
set(KALMIRO_OPIEKUN "" CACHE STRING
    "Maintainer named in the .deb package and its changelog (Name <address>); empty: the builder")
# A distribution delivers new versions itself (apt, Flathub): it turns this off.
option(KALMIRO_SPRAWDZANIE_WERSJI "Look for a newer version on the web site at start" ON)

if(KALMIRO_WWW AND NOT KALMIRO_WWW MATCHES "^https?://[^/:]+")
  message(FATAL_ERROR "KALMIRO_WWW=${KALMIRO_WWW}: give the web site as http://host or https://host")
endif()
# The values go into C++ strings, XML and manual pages as they are.
foreach(ustawienie KALMIRO_WWW KALMIRO_AUTOR KALMIRO_EMAIL KALMIRO_PLATNOSCI KALMIRO_KONTO KALMIRO_OPIEKUN)
  set(wartosc "${${ustawienie}}")
  if(NOT ustawienie STREQUAL "KALMIRO_OPIEKUN")
    string(REPLACE "<" "&" wartosc "${wartosc}")
    string(REPLACE ">" "&" wartosc "${wartosc}")
  endif()
  string(REPLACE "\\" "&" wartosc "${wartosc}")
  string(REPLACE "\"" "&" wartosc "${wartosc}")
  if(wartosc MATCHES "&")
    message(FATAL_ERROR "${ustawienie}=${${ustawienie}}: no quotes, backslashes, & or <> please")
  endif()
endforeach()
if(KALMIRO_OPIEKUN AND NOT KALMIRO_OPIEKUN MATCHES "^[^<>]+ <[^<>@ ]+@[^<>@ ]+>$")
  message(FATAL_ERROR "KALMIRO_OPIEKUN=${KALMIRO_OPIEKUN}: give it as Name <address>")
endif()

# The AppStream ID names the desktop entry, the icon and the metadata. Unless
# given, it is the web site's host reversed (www. left out), ending in the
# program's name (org.example.kalmiro for www.example.org); without a web site, the
# program's name alone.
function(kalmiro_id_aplikacji www wynik)
  if(NOT www)
    set(${wynik} kalmiro PARENT_SCOPE)
    return()
  endif()
  string(REGEX REPLACE "^[a-zA-Z]+://([^/:]+).*$" "\\1" host "${www}")
  string(TOLOWER "${host}" host)
  string(REGEX REPLACE "^www\\." "" host "${host}")
  string(REPLACE "-" "_" host "${host}")
  string(REPLACE "." ";" czesci "${host}")
  list(REVERSE czesci)
  list(GET czesci -1 ostatnia)
  if(NOT ostatnia STREQUAL "kalmiro")
    list(APPEND czesci kalmiro)
  endif()
  list(JOIN czesci "." id)
  set(${wynik} "${id}" PARENT_SCOPE)
endfunction()
if(KALMIRO_ID)
  if(NOT KALMIRO_ID MATCHES "^[A-Za-z][A-Za-z0-9_]*(\\.[A-Za-z][A-Za-z0-9_]*)+$")
    message(FATAL_ERROR "KALMIRO_ID=${KALMIRO_ID}: an AppStream ID is a reverse domain name, e.g. org.example.Kalmiro")
  endif()
  set(KALMIRO_APPSTREAM_ID "${KALMIRO_ID}")
else()
  kalmiro_id_aplikacji("${KALMIRO_WWW}" KALMIRO_APPSTREAM_ID)
endif()

if(KALMIRO_WWW AND KALMIRO_SPRAWDZANIE_WERSJI)
  set(KALMIRO_Z_SPRAWDZANIEM true)
else()
  set(KALMIRO_Z_SPRAWDZANIEM false)
endif()

# Said plainly, so nobody ships such a build unknowingly.
set(bez_flatpaka "")
if(NOT KALMIRO_APPSTREAM_ID MATCHES "^[^.]+\\.[^.]+\\.")
  set(bez_flatpaka " (so no Flatpak manifest)")
endif()
if(NOT KALMIRO_WWW)
  message(NOTICE "Kalmiro: a build without a web site (-DKALMIRO_WWW=https://...): "
                 "no check for a newer version, no link to a web site, and the AppStream ID is "
                 "\"${KALMIRO_APPSTREAM_ID}\"${bez_flatpaka}.")
elseif(NOT KALMIRO_SPRAWDZANIE_WERSJI)
  message(NOTICE "Kalmiro: the check for a newer version is off (KALMIRO_SPRAWDZANIE_WERSJI).")
endif()
set(kalmiro_brak)
foreach(ustawienie KALMIRO_AUTOR KALMIRO_EMAIL)
  if(NOT ${ustawienie})
    list(APPEND kalmiro_brak ${ustawienie})
  endif()
endforeach()
if(NOT KALMIRO_PLATNOSCI OR NOT KALMIRO_KONTO)
  list(APPEND kalmiro_brak "KALMIRO_PLATNOSCI/KALMIRO_KONTO")
endif()
if(kalmiro_brak)
  list(JOIN kalmiro_brak ", " kalmiro_brak)
  message(NOTICE "Kalmiro: not given, so left out of the program and its documents: ${kalmiro_brak}.")
endif()

# The package's maintainer, else whoever builds it as Debian's own tools find
# them (DEBFULLNAME and DEBEMAIL); tools/deb.sh makes no package without one.
set(KALMIRO_OPIEKUN_PACZKI "${KALMIRO_OPIEKUN}")
if(NOT KALMIRO_OPIEKUN_PACZKI)
  if("$ENV{DEBEMAIL}" MATCHES "^[^<>]+ <[^<>@ ]+@[^<>@ ]+>$")
    set(KALMIRO_OPIEKUN_PACZKI "$ENV{DEBEMAIL}")
  elseif(DEFINED ENV{DEBFULLNAME} AND "$ENV{DEBEMAIL}" MATCHES "^[^<>@ ]+@[^<>@ ]+$")
    set(KALMIRO_OPIEKUN_PACZKI "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
  endif()
endif()
set(KALMIRO_OPIEKUN_PACZKI "${KALMIRO_OPIEKUN_PACZKI}" CACHE INTERNAL "The package's maintainer")
# Who signs the changelog's newest entry.
if(KALMIRO_OPIEKUN_PACZKI)
  set(KALMIRO_PODPIS_ZMIAN "${KALMIRO_OPIEKUN_PACZKI}")
else()
  set(KALMIRO_PODPIS_ZMIAN "Kalmiro")
endif()

configure_file(${CMAKE_CURRENT_LIST_DIR}/UstawieniaBudowy.h.in
               ${CMAKE_BINARY_DIR}/generated/UstawieniaBudowy.h @ONLY)
include_directories(${CMAKE_BINARY_DIR}/generated)

# The version is stated once, in project(); everything that shows or
# compares it takes it from the generated WersjaProgramu.h.
string(REPLACE "." "," KALMIRO_WERSJA_TEKST "${PROJECT_VERSION}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/WersjaProgramu.h.in
               ${CMAKE_BINARY_DIR}/generated/WersjaProgramu.h @ONLY)
