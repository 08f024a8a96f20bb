#pragma once

#include <string_view>

namespace zorvel {

// Order of 8-bit texts with the ASCII letters folded to lower case and every other byte
// compared as an unsigned value; a proper prefix sorts first.
bool caselessLess(std::string_view a, std::string_view b);

} // namespace zorvel
