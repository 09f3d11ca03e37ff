// SPDX-License-Identifier: GPL-3.0-or-later
// Reading, writing and copying the data file's files, private from the first byte.
#include "PlikPrywatny.h"
#include "Blad.h"

#include <cstring>
#include <system_error>
#include <vector>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#define KALMIRO_FSYNC 1
#endif

namespace fs = std::filesystem;

fs::path Sciezka(const std::string& utf8)
{
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::FILE* Otworz(const fs::path& p, bool zapis)
{
#ifdef _WIN32
    return _wfopen(p.c_str(), zapis ? L"wb" : L"rb");
#else
    return std::fopen(p.c_str(), zapis ? "wb" : "rb");
#endif
}

namespace {

#ifdef KALMIRO_FSYNC
TozsamoscPliku ZeStat(const struct stat& st)
{
    TozsamoscPliku t;
    t.jest = true;
    t.urzadzenie = static_cast<std::uint64_t>(st.st_dev);
    t.wezel = static_cast<std::uint64_t>(st.st_ino);
    t.rozmiar = static_cast<std::uint64_t>(st.st_size);
    t.zmiana = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return t;
}
#endif

// A new file for writing, made with `prawa` before anything is in it, so no
// one else can open it in between; null when the name is taken or it cannot
// be made. The notes hold what people keep to themselves (codes, PINs).
std::FILE* UtworzPrywatny(const fs::path& p, fs::perms prawa = TylkoWlasciciel)
{
#ifdef KALMIRO_FSYNC
    const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return nullptr;
    // fchmod, unlike open, is not narrowed by the umask: the exact permissions.
    if (prawa != TylkoWlasciciel)
        ::fchmod(fd, static_cast<mode_t>(prawa & fs::perms::all));
    std::FILE* f = ::fdopen(fd, "wb");
    if (!f)
        ::close(fd);
    return f;
#else
    // The profile folder is the user's own on Windows.
    (void)prawa;
    std::error_code ec;
    if (fs::exists(p, ec) || ec)
        return nullptr;
    return Otworz(p, true);
#endif
}

}  // namespace

TozsamoscPliku Tozsamosc(const std::string& sciezka)
{
#ifdef KALMIRO_FSYNC
    struct stat st {};
    if (::stat(Sciezka(sciezka).c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    return ZeStat(st);
#else
    // Without inode numbers: a file renamed into place still shows by its
    // time and size.
    const fs::path p = Sciezka(sciezka);
    std::error_code ec;
    TozsamoscPliku t;
    if (!fs::is_regular_file(p, ec))
        return t;
    t.jest = true;
    t.rozmiar = static_cast<std::uint64_t>(fs::file_size(p, ec));
    t.zmiana = static_cast<std::int64_t>(fs::last_write_time(p, ec).time_since_epoch().count());
    return t;
#endif
}

fs::path ZaDowiazaniami(const fs::path& p)
{
    fs::path w = p;
    // A loop of links ends somewhere; the write then fails there.
    for (int i = 0; i < 40; ++i) {
        std::error_code ec;
        if (!fs::is_symlink(w, ec))
            break;
        const fs::path cel = fs::read_symlink(w, ec);
        if (ec)
            break;
        w = cel.is_absolute() ? cel : w.parent_path() / cel;
    }
    return w;
}

TozsamoscPliku ZapiszPlik(const std::string& cel, const std::function<bool(std::FILE*)>& pisz)
{
    // Through a link (GNU Stow, a dotfiles repository, a synced folder) the
    // target is written and the link stays: replacing the link would leave
    // the target behind with the old data.
    const fs::path docelowa = ZaDowiazaniami(Sciezka(cel));
    fs::path tymczasowa = docelowa;
    tymczasowa += ".tmp";
    bool dobrze = false;
    TozsamoscPliku zapisany;
    // The new file takes the permissions of the one it replaces, so a file
    // the user made private (or shared) stays so; a first file is private.
    fs::perms prawa = TylkoWlasciciel;
    std::error_code st;
    const fs::file_status stary = fs::status(docelowa, st);
    if (!st && fs::is_regular_file(stary))
        prawa = stary.permissions() & fs::perms::all;
    // One left behind by a crash may be open to others: never written into.
    fs::remove(tymczasowa, st);
    if (std::FILE* f = UtworzPrywatny(tymczasowa, prawa)) {
        try {
            dobrze = pisz(f);
        } catch (...) {
            std::fclose(f);
            std::error_code ec;
            fs::remove(tymczasowa, ec);
            throw;
        }
        dobrze = std::fflush(f) == 0 && dobrze;
#ifdef KALMIRO_FSYNC
        dobrze = dobrze && ::fsync(fileno(f)) == 0;
        // Taken from the file itself: once it is in place another program
        // may replace it at any moment.
        struct stat napisany {};
        dobrze = dobrze && ::fstat(fileno(f), &napisany) == 0;
        if (dobrze)
            zapisany = ZeStat(napisany);
#endif
        dobrze = std::fclose(f) == 0 && dobrze;
        if (dobrze) {
            std::error_code ec;
            fs::rename(tymczasowa, docelowa, ec);
            dobrze = !ec;
#ifndef KALMIRO_FSYNC
            if (dobrze)
                zapisany = Tozsamosc(cel);
#endif
        }
    }
    if (!dobrze) {
        std::error_code ec;
        fs::remove(tymczasowa, ec);
        throw BladProgramu("Unable to write to " + cel);
    }
    return zapisany;
}

bool CzytajPlik(const std::string& sciezka, std::string& tekst)
{
    const fs::path p = Sciezka(sciezka);
    std::FILE* f = Otworz(p, false);
    if (!f)
        return false;
    tekst.clear();
    std::error_code ec;
    const auto rozmiar = fs::file_size(p, ec);
    if (!ec)
        tekst.reserve(static_cast<std::size_t>(rozmiar));
    char bufor[1 << 16];
    std::size_t n;
    while ((n = std::fread(bufor, 1, sizeof bufor, f)) > 0)
        tekst.append(bufor, n);
    const bool dobrze = !std::ferror(f);
    std::fclose(f);
    return dobrze;
}

bool KopiujPrywatnie(const fs::path& zrodlo, const fs::path& cel, fs::perms prawa)
{
    std::FILE* z = Otworz(zrodlo, false);
    if (!z)
        return false;
    std::FILE* c = UtworzPrywatny(cel, prawa);
    bool dobrze = c != nullptr;
    char bufor[1 << 16];
    std::size_t n;
    while (dobrze && (n = std::fread(bufor, 1, sizeof bufor, z)) > 0)
        dobrze = std::fwrite(bufor, 1, n, c) == n;
    dobrze = dobrze && !std::ferror(z);
    std::fclose(z);
    if (c) {
        dobrze = std::fclose(c) == 0 && dobrze;
        if (!dobrze) {
            std::error_code ec;
            fs::remove(cel, ec);
        }
    }
    return dobrze;
}

namespace {

// Whether two files hold the same bytes; false when either cannot be read.
bool TeSameBajty(const fs::path& a, const fs::path& b)
{
    std::error_code ea, eb;
    if (fs::file_size(a, ea) != fs::file_size(b, eb) || ea || eb)
        return false;
    std::FILE* fa = Otworz(a, false);
    std::FILE* fb = fa ? Otworz(b, false) : nullptr;
    bool takie = fa && fb;
    static constexpr std::size_t Blok = 1 << 16;
    std::vector<char> ba(Blok), bb(Blok);
    while (takie) {
        const std::size_t na = std::fread(ba.data(), 1, Blok, fa), nb = std::fread(bb.data(), 1, Blok, fb);
        takie = na == nb && std::memcmp(ba.data(), bb.data(), na) == 0 && !std::ferror(fa) && !std::ferror(fb);
        if (na < Blok)
            break;
    }
    if (fa)
        std::fclose(fa);
    if (fb)
        std::fclose(fb);
    return takie;
}

}  // namespace

std::string ZachowajKopie(const std::string& sciezka)
{
    for (int k = 0; k < 10000; ++k) {
        std::string kopia = sciezka + ".uszkodzony" + (k == 0 ? std::string() : std::to_string(k));
        std::error_code ec;
        if (fs::exists(Sciezka(kopia), ec) || ec) {
            // The same file failing again at every start is kept once.
            if (!ec && TeSameBajty(Sciezka(sciezka), Sciezka(kopia)))
                return kopia;
            continue;
        }
        if (KopiujPrywatnie(Sciezka(sciezka), Sciezka(kopia)))
            return kopia;
        return std::string();
    }
    return std::string();
}
