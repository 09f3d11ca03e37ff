// SPDX-License-Identifier: GPL-3.0-or-later
// The usual answers on the command line, given before the program starts:
// --version and --help.
#pragma once

// When an argument is "--version" or "--help", prints the answer to standard
// output and returns the exit code (0, or 1 when it could not be written);
// otherwise returns -1 and the program starts as usual. The first of the two
// on the line wins; every other argument is left alone ("h" is read later).
int OdpowiedzNaArgumenty(int argc, char* argv[]);
