#pragma once

#include <cstdint>
#include <string>

namespace zorvel {

// 32 bits from the system's source of randomness.
std::uint32_t randomNumber();

// An identity for ever (a game's, a computer's): 128 bits drawn at random, as 32 hexadecimal
// digits.
std::string randomId();

} // namespace zorvel
