#pragma once

#include <string_view>

namespace zorvel {

// The program's notion of letter case for its 8-bit text: the ASCII letters alone have a case;
// every other byte stands for itself. (The opponents' kinds, in the player's words, fold the
// code page's accented letters too: CodePage1252.h, foldedUtf8.)
inline char foldAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Order of 8-bit texts with the ASCII letters folded to lower case and every other byte
// compared as an unsigned value; a proper prefix sorts first.
bool caselessLess(std::string_view a, std::string_view b);

bool caselessEqual(std::string_view a, std::string_view b);

// Whether `needle` stands anywhere in `text`, ASCII letters folded.
bool caselessContains(std::string_view text, std::string_view needle);

} // namespace zorvel
