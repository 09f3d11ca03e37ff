// SPDX-License-Identifier: GPL-3.0-or-later
// The program's failure: a message for the user's error box.
#pragma once

#include <stdexcept>
#include <string>

class BladProgramu : public std::runtime_error {
public:
    explicit BladProgramu(const std::string& komunikat) : std::runtime_error(komunikat) {}
};
