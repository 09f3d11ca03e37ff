// SPDX-License-Identifier: GPL-3.0-or-later
// Files on disk for the data file: opened by UTF-8 paths, written whole or
// not at all, copied without ever being open to others.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

// A UTF-8 path as the system takes it.
std::filesystem::path Sciezka(const std::string& utf8);
// fopen for reading or writing in binary, by a path in any script.
std::FILE* Otworz(const std::filesystem::path& p, bool zapis);

inline constexpr std::filesystem::perms TylkoWlasciciel =
    std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;

// Which version of a file is on disk: two reads of a path that give the same
// identity saw the same file, unchanged (a file renamed into place or
// written anew gives another). Links are followed.
struct TozsamoscPliku {
    bool jest = false;
    std::uint64_t urzadzenie = 0, wezel = 0, rozmiar = 0;
    std::int64_t zmiana = 0;  // modification time, ns
    bool operator==(const TozsamoscPliku&) const = default;
};
TozsamoscPliku Tozsamosc(const std::string& sciezka);

// The file a path names once its symbolic links are followed (the path
// itself when it is none); the file need not exist.
std::filesystem::path ZaDowiazaniami(const std::filesystem::path& p);

// Writes cel through `pisz`, which gets a new temporary file beside it and
// says whether all of it went there; cel is replaced only then, and keeps
// its permissions (a first file is private). A symbolic link stays a link:
// its target is replaced, the temporary file made beside it. Throws
// BladProgramu "Unable to write to <cel>" otherwise, and what pisz throws,
// with cel as it was. Returns the identity of the file written.
TozsamoscPliku ZapiszPlik(const std::string& cel, const std::function<bool(std::FILE*)>& pisz);
// The whole file, or false when it cannot be read.
bool CzytajPlik(const std::string& sciezka, std::string& tekst);
// A copy made with `prawa` before anything is in it (only the owner by
// default); never over an existing file. False, and no copy, on failure.
bool KopiujPrywatnie(const std::filesystem::path& zrodlo, const std::filesystem::path& cel,
                     std::filesystem::perms prawa = TylkoWlasciciel);
// Keeps a file that failed to load beside itself under a free name
// ("<file>.uszkodzony", then with a number), unless one of those names
// already holds the same bytes; the copy's path, or "" when no copy could
// be made.
std::string ZachowajKopie(const std::string& sciezka);
