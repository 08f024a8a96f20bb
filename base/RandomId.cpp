/*
 * Joins four random 32-bit words, each printed as eight zero-padded hexadecimal digits, into one
 * text of fixed length.
 */
#include "base/RandomId.h"

#include <cstdio>
#include <random>

namespace zorvel {

std::uint32_t randomNumber() {
    std::random_device source;
    return static_cast<std::uint32_t>(source());
}

std::string randomId() {
    std::string id;
    for (int word = 0; word < 4; ++word) {
        // Eight digits and the terminating null.
        char digits[9];
        std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(randomNumber()));
        id += digits;
    }
    return id;
}

} // namespace zorvel
