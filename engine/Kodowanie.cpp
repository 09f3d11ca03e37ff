// SPDX-License-Identifier: GPL-3.0-or-later
// Windows-1250, UTF-16LE and UTF-8: conversion to UTF-8 and telling them apart.
#include "Kodowanie.h"

#include <cstdint>
#include <cstring>

namespace {

// Windows-1250 0x80..0xFF as Unicode code points. The five unassigned bytes
// map to the C1 controls of the same number, as Windows itself does.
constexpr char16_t Cp1250[128] = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,  // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,  // 98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,  // A0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,  // A8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,  // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,  // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,  // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,  // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,  // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,  // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,  // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,  // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,  // F8
};

// Writes one to four bytes by the size of c: U+0104 becomes C4 84. The value is not checked, so
// callers must not pass surrogates or anything above U+10FFFF.
void DopiszKodUtf8(std::string& s, char32_t c)
{
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

// Strict check, one character at a time outside the ASCII runs; an empty text is valid.
bool PoprawnyUtf8(std::string_view b)
{
    const auto* p = reinterpret_cast<const unsigned char*>(b.data());
    const auto* e = p + b.size();
    while (p < e) {
        // ASCII runs eight bytes at a time.
        while (e - p >= 8) {
            std::uint64_t w;
            // Copied because p need not be aligned for a 64-bit read. The mask tests the top bit
            // of all eight bytes at once, so the machine's byte order does not matter.
            std::memcpy(&w, p, 8);
            if (w & 0x8080808080808080ull)
                break;
            p += 8;
        }
        // ASCII text whose length is a multiple of eight ends here; *p below would be past the
        // end.
        if (p >= e)
            break;
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int n;
        char32_t kod;
        // C0 and C1 could only start overlong forms, and 80 to BF are continuation bytes, so none
        // of them may begin a character.
        if (c >= 0xC2 && c <= 0xDF) {
            n = 1;
            kod = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            n = 2;
            kod = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            n = 3;
            kod = c & 0x07;
        } else {
            return false;
        }
        // The character needs n + 1 bytes. E2 82 at the end of the text leaves two where three are
        // needed, and p[i] must not be read past e.
        if (e - p <= n)
            return false;
        for (int i = 1; i <= n; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
            kod = (kod << 6) | (p[i] & 0x3F);
        }
        // Overlong forms, surrogates and code points past U+10FFFF.
        if ((n == 2 && kod < 0x800) || (n == 3 && kod < 0x10000) || kod > 0x10FFFF || (kod >= 0xD800 && kod <= 0xDFFF))
            return false;
        p += n + 1;
    }
    return true;
}

// Every byte has a code point, so this cannot fail, whatever the bytes really were; the encoding
// has to be settled beforehand.
std::string Cp1250NaUtf8(std::string_view b)
{
    std::string s;
    s.reserve(b.size() + b.size() / 8);
    for (char ch : b) {
        // char may be signed; without the cast a byte above ASCII could be negative, pass for
        // ASCII or index outside the table.
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80)
            s += ch;
        else
            DopiszKodUtf8(s, Cp1250[c - 0x80]);
    }
    return s;
}

// Expects bytes that already passed PoprawnyUtf8, as it does not look at how they pair up. "DÓŁ"
// in Windows-1250 is 44 D3 A3, both high bytes listed, so true; a UTF-8 "ó" is C3 B3, and C3 is
// not listed, so false.
bool TylkoPolskieCp1250(std::string_view b)
{
    // Windows-1250's Polish letters but ć, ę, ń and ó, whose bytes can only
    // start a three- or four-byte character in UTF-8.
    static constexpr unsigned char Polskie[] = {0xA5, 0xC6, 0xCA, 0xA3, 0xD1, 0xD3, 0x8C,
                                                0x8F, 0xAF, 0xB9, 0xB3, 0x9C, 0x9F, 0xBF};
    bool polska[256] = {};
    for (unsigned char c : Polskie)
        polska[c] = true;
    // Stays false when no byte is above ASCII, where both encodings read the same.
    bool jest = false;
    for (char ch : b) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80)
            continue;
        if (!polska[c])
            return false;
        jest = true;
    }
    return jest;
}

std::string Utf16NaUtf8(std::string_view b)
{
    std::string s;
    s.reserve(b.size());
    // Counts whole units; an odd last byte is ignored.
    const std::size_t n = b.size() / 2;
    // Puts a unit together low byte first, whatever the machine's own byte order. i must be below
    // n.
    auto jednostka = [&](std::size_t i) {
        return static_cast<char16_t>(static_cast<unsigned char>(b[2 * i]) |
                                     (static_cast<unsigned char>(b[2 * i + 1]) << 8));
    };
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t u = jednostka(i);
        // The i + 1 < n test has to come before the next unit is read.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < n && jednostka(i + 1) >= 0xDC00 && jednostka(i + 1) <= 0xDFFF) {
            // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600. The
            // extra ++i then steps over the low half.
            DopiszKodUtf8(s, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(jednostka(i + 1)) - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            // Only this one unit is replaced; the one after it is read in its own right.
            DopiszKodUtf8(s, 0xFFFD);
        } else {
            DopiszKodUtf8(s, u);
        }
    }
    return s;
}
