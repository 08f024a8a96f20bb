/*
 * Folds both sides one byte at a time as they are compared, so neither text is copied or changed.
 */
#include "base/AsciiCase.h"

#include <algorithm>

namespace zorvel {
namespace {

// Unsigned because plain char may be signed: 0xE9 would then be negative and sort before 'a'
// (0x61) instead of after it.
unsigned char foldedByte(char c) {
    return static_cast<unsigned char>(foldAscii(c));
}

bool sameFolded(char a, char b) {
    return foldAscii(a) == foldAscii(b);
}

} // namespace

bool caselessLess(std::string_view a, std::string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return foldedByte(x) < foldedByte(y);
    });
}

bool caselessEqual(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), sameFolded);
}

bool caselessContains(std::string_view text, std::string_view needle) {
    return std::search(text.begin(), text.end(), needle.begin(), needle.end(), sameFolded) !=
           text.end();
}

} // namespace zorvel
