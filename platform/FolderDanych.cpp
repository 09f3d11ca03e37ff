// SPDX-License-Identifier: GPL-3.0-or-later
// The data file among the user's other programs: its path.
#include "FolderDanych.h"

#include "EngineUnit.h"
#include "Platforma.h"

#include <QString>

std::string UstalPlikDanych()
{
    const std::string folder = PodajFolderSpecjalny(CSIDL_APPDATA) + "/Kalmiro";
    PlikDanych = folder + "/dane.dat";
    // The data home may be missing on a fresh account, so the whole path;
    // what is made is the user's alone.
    UtworzFolderPrywatny(QString::fromStdString(folder));
    return PlikDanychWUzyciu();
}
