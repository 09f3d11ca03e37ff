# SPDX-License-Identifier: GPL-3.0-or-later
kalmiro_test(test_datyiregul SOURCES test_datyiregul.cpp LIBS engine)
kalmiro_test(test_zadania SOURCES test_zadania.cpp LIBS engine)
kalmiro_test(test_formaty SOURCES test_formaty.cpp LIBS engine)
kalmiro_test(test_plikdanych SOURCES test_plikdanych.cpp LIBS engine)
kalmiro_test(test_scalanie SOURCES test_scalanie.cpp LIBS engine)
kalmiro_test(test_zmianynadysku SOURCES test_zmianynadysku.cpp LIBS engine)
