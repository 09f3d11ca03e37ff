// SPDX-License-Identifier: GPL-3.0-or-later
// The data file among the user's other programs: which file it is.
#pragma once

#include <string>

// Decides, in this one place, which data file the program uses: PlikDanych
// becomes <data home>/Kalmiro/dane.dat, its folders made for the user alone
// where missing, and the file returned is the one the program reads and
// writes (a "dane.dat" beside the executable instead, when there is one).
std::string UstalPlikDanych();
