// SPDX-License-Identifier: GPL-3.0-or-later
// The answers to --version and --help, given before the program starts.
#include "LiniaPolecen.h"

#include "UstawieniaBudowy.h"
#include "WersjaProgramu.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::string Pomoc()
{
    return std::string("Użycie: kalmiro [h]\n"
                       "\n"
                       "Kalmiro – planer zadań z przypomnieniami, działający w zasobniku systemowym.\n"
                       "\n"
                       "  h           uruchom z ukrytym głównym oknem (tylko ikona w zasobniku)\n"
                       "  --help      pokaż ten tekst i zakończ\n"
                       "  --version   pokaż wersję programu i zakończ\n"
                       "\n"
                       "Dane: $XDG_DATA_HOME/Kalmiro/dane.dat (zwykle ~/.local/share/Kalmiro/dane.dat)\n"
                       "albo dane.dat obok pliku programu, jeśli tam leży.\n"
                       "Więcej: man kalmiro.") +
           // Only a build given the maker's address names one.
           (*UstawieniaBudowy::Email ? std::string(" Błędy zgłaszaj na adres ") + UstawieniaBudowy::Email + "." : "") +
           "\n";
}

}  // namespace

int OdpowiedzNaArgumenty(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (!argv[i])
            continue;
        std::string tekst;
        if (std::strcmp(argv[i], "--version") == 0)
            tekst = std::string(WersjaProgramu::Tytul) + "\n";
        else if (std::strcmp(argv[i], "--help") == 0)
            tekst = Pomoc();
        else
            continue;
        // A full disk or a closed pipe is reported by the exit code.
        const bool ok = std::fputs(tekst.c_str(), stdout) >= 0;
        // The text may still sit in the stdio buffer after fputs, so a failed write can first show
        // in the flush. The flush stands before ok and so runs even when fputs has failed; both
        // must succeed for 0.
        return std::fflush(stdout) == 0 && ok ? 0 : 1;
    }
    return -1;
}
