# SPDX-License-Identifier: GPL-3.0-or-later
# The .deb package, made by CPack from the install rules:
#   cmake -S . -B build-deb -DCMAKE_INSTALL_PREFIX=/usr && cmake --build build-deb
#   cd build-deb && cpack -G DEB        (tools/deb.sh does all of it)
# The maintainer and the web site are settings of ustawienia.cmake.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kalmiro)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Kalmiro")
set(CPACK_PACKAGE_CONTACT "${KALMIRO_OPIEKUN_PACZKI}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "planner of tasks with reminders")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Kalmiro keeps tasks with a due time and an optional recurrence, and one-line\n"
  "notes. When a task falls due, a window above all others reminds of it with a\n"
  "sound. The program lives in the tray and keeps everything in one data file.\n"
  "Polish user interface.")
if(KALMIRO_WWW)
  set(CPACK_PACKAGE_HOMEPAGE_URL "${KALMIRO_WWW}")
endif()
# The package installs where the build was configured to, so the folders
# compiled into the program are the ones the package fills.
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KALMIRO_OPIEKUN_PACZKI}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's SVG plugins, which draw the desktop theme's icons where it has them,
# come with libqt6svg6: the program links that library for its own pictures,
# so dpkg-shlibdeps lists it.
# Polish texts on the standard dialog buttons, the Tahoma-compatible font
# the layouts were made for, Qt's plugin for running natively on Wayland,
# GStreamer's plugins for sounds other than 16-bit WAV (the sound module
# links GStreamer itself), and a secret store for the calendar
# synchronisation's password (QtKeychain asks libsecret for it).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "qt6-translations-l10n, fonts-wine, qt6-wayland, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, libsecret-1-0, gnome-keyring | kwalletmanager")

include(CPack)
