# SPDX-License-Identifier: GPL-3.0-or-later
# GUI tests: kalmiro_test(name SOURCES ... LIBS forms platform engine GUI)
kalmiro_test(test_mainfrm SOURCES test_mainfrm.cpp LIBS forms platform engine GUI)
kalmiro_test(test_start SOURCES test_start.cpp LIBS forms platform engine GUI)
target_compile_definitions(test_start PRIVATE KALMIRO_EXE="$<TARGET_FILE:kalmiro>")
add_dependencies(test_start kalmiro)
kalmiro_test(test_przypomnienia SOURCES test_przypomnienia.cpp LIBS forms platform engine GUI)
kalmiro_test(test_edytor SOURCES test_edytor.cpp LIBS forms platform engine GUI)
kalmiro_test(test_opcje SOURCES test_opcje.cpp LIBS forms platform engine GUI)
kalmiro_test(test_wersja SOURCES test_wersja.cpp LIBS forms platform engine Qt6::Network GUI)
kalmiro_test(test_polecenia SOURCES test_polecenia.cpp LIBS forms platform engine GUI)
kalmiro_test(test_obrazki SOURCES test_obrazki.cpp LIBS forms platform engine GUI)
kalmiro_test(test_moduly SOURCES test_moduly.cpp LIBS platform engine)
include(GNUInstallDirs)
target_compile_definitions(test_moduly PRIVATE
  KALMIRO_DZWIEK="${CMAKE_SOURCE_DIR}/resources/Blubup.wav"
  KALMIRO_MODUL_SIEC="$<TARGET_FILE:kalmiro_siec>"
  KALMIRO_BINDIR="${CMAKE_INSTALL_BINDIR}"
  KALMIRO_LIBDIR="${CMAKE_INSTALL_LIBDIR}")
# On a desktop the test starts for itself: X11 with openbox and trayer, and
# Wayland (headless sway, typed at through wtype) with a private session bus.
find_package(Qt6 REQUIRED COMPONENTS DBus)
kalmiro_test(test_pulpit SOURCES test_pulpit.cpp LIBS forms platform engine)
target_compile_definitions(test_pulpit PRIVATE KALMIRO_EXE="$<TARGET_FILE:kalmiro>")
add_dependencies(test_pulpit kalmiro)
kalmiro_test(test_wayland SOURCES test_wayland.cpp LIBS forms platform engine Qt6::DBus)
# As a screen reader sees the program: the program itself on an X desktop the
# test starts with the accessibility bus, read with python3-pyatspi.
kalmiro_test(test_dostepnosc SOURCES test_dostepnosc.cpp LIBS forms platform engine)
target_compile_definitions(test_dostepnosc PRIVATE KALMIRO_EXE="$<TARGET_FILE:kalmiro>"
  KALMIRO_CZYTNIK="${CMAKE_CURRENT_SOURCE_DIR}/pomoc/czytnik.py"
  KALMIRO_FAKETIME="/usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/faketime/libfaketime.so.1")
add_dependencies(test_dostepnosc kalmiro)
# In a Flatpak sandbox (its info file, a private session bus with a stand-in
# for the desktop's Background portal), offscreen.
kalmiro_test(test_flatpak SOURCES test_flatpak.cpp LIBS forms platform engine Qt6::DBus)
# iCalendar through the calendar plugin.
kalmiro_test(test_kalendarz SOURCES test_kalendarz.cpp LIBS platform engine)
add_dependencies(test_kalendarz kalmiro_kalendarz)
# The synchronisation against Radicale and Xandikos, which the test starts on
# 127.0.0.1, with gnome-keyring on a private session bus and python3-caldav
# as the second client.
kalmiro_test(test_caldav SOURCES test_caldav.cpp LIBS platform engine)
target_compile_definitions(test_caldav PRIVATE KALMIRO_TELEFON="${CMAKE_CURRENT_SOURCE_DIR}/pomoc/telefon.py")
add_dependencies(test_caldav kalmiro_kalendarz)
kalmiro_test(test_synchronizacja SOURCES test_synchronizacja.cpp LIBS forms platform engine GUI)
target_compile_definitions(test_synchronizacja PRIVATE KALMIRO_TELEFON="${CMAKE_CURRENT_SOURCE_DIR}/pomoc/telefon.py")
add_dependencies(test_synchronizacja kalmiro_kalendarz)
# The data file among other programs: the program itself, on its own Xvfb with openbox.
kalmiro_test(test_zewnetrzne SOURCES test_zewnetrzne.cpp LIBS forms platform engine)
target_compile_definitions(test_zewnetrzne PRIVATE KALMIRO_EXE="$<TARGET_FILE:kalmiro>")
add_dependencies(test_zewnetrzne kalmiro)
# A StatusNotifierItem tray host played on a private session bus, on X11 with
# openbox and on sway (swaybar's calls).
kalmiro_test(test_zasobnik SOURCES test_zasobnik.cpp LIBS forms platform engine Qt6::DBus)
kalmiro_test_wariant(test_zasobnik sway ARGS --sway)
# The window manager's doings to a reminder under xfwm4 too (its roll-up).
kalmiro_test_wariant(test_pulpit xfwm4 ARGS --xfwm4 stanOkna zminimalizowanePrzypomnienieWraca)
# The windows' look on a real X desktop: every letter whole, every text
# readable, the controls as users expect them; the letters and pictures again
# at scale factor 2, the contrast again under GTK's dark theme, the windows'
# titles again under KDE's window manager.
kalmiro_test(test_wyglad SOURCES test_wyglad.cpp LIBS forms platform engine)
kalmiro_test_wariant(test_wyglad skala2 ENV QT_SCALE_FACTOR=2 ARGS litery obrazkiPrzyciskow)
kalmiro_test_wariant(test_wyglad gtk ENV QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark ARGS kontrast)
kalmiro_test_wariant(test_wyglad kwin ENV KALMIRO_TEST_KWIN=1 ARGS tytulyOkien)
# The reminder's sound recorded from a private PulseAudio's null sink; again
# with a GStreamer that finds no plugins.
kalmiro_test(test_dzwiek SOURCES test_dzwiek.cpp LIBS forms platform engine GUI)
kalmiro_test_wariant(test_dzwiek bez_gstreamera
  ENV GST_PLUGIN_SYSTEM_PATH_1_0=${CMAKE_CURRENT_BINARY_DIR}/gstreamer-bez-wtyczek
      GST_REGISTRY=${CMAKE_CURRENT_BINARY_DIR}/gstreamer-bez-wtyczek.bin
  ARGS formaty duzyPlik)
