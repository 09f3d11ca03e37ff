// SPDX-License-Identifier: GPL-3.0-or-later
// The encodings a data file comes in: Windows-1250 (the Windows program's),
// UTF-16LE (Notepad's "Unicode") and UTF-8 (ours), and how to tell the first
// from the last.
#pragma once

#include <string>
#include <string_view>

// Windows-1250 bytes to UTF-8.
std::string Cp1250NaUtf8(std::string_view bajty);
// UTF-16LE (no byte-order mark) to UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf16NaUtf8(std::string_view bajty);
bool PoprawnyUtf8(std::string_view bajty);
// Whether bytes that are valid UTF-8 can only be Polish Windows-1250 text:
// they make no three- or four-byte character, and every byte above ASCII is
// one of that code page's Polish letters. Such bytes pair up in UTF-8 only
// as rare two-byte characters ("DÓŁ" is a D and one Cyrillic letter), while
// any other character says UTF-8. False for plain ASCII.
bool TylkoPolskieCp1250(std::string_view bajty);
