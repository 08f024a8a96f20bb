/*
 * Orders two texts by walking them byte by byte and stopping at the first pair that still differs
 * after ASCII letters are folded.
 */
#include "app/AnsiText.h"

#include <algorithm>

namespace zorvel {
namespace {

unsigned char foldAscii(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

} // namespace

bool caselessLess(std::string_view a, std::string_view b) {
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        const auto ca = foldAscii(static_cast<unsigned char>(a[i]));
        const auto cb = foldAscii(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return ca < cb;
    }
    // Equal texts give false, which sorting needs.
    return a.size() < b.size();
}

} // namespace zorvel
