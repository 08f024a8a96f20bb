#pragma once

#include <cstdint>

namespace zorvel {

// The chance in percent of drawing one of `copies` next turn with `cardsLeft` cards left:
// copies / cardsLeft * 100, the quotient and the product each rounded to a 64-bit significand
// (as an x87 extended-precision unit does), then rounded half to even. 0 when cardsLeft < 1.
// Computed exactly with integers so that every platform gives the same figures.
std::int64_t nextTurnChance(std::int32_t copies, std::int32_t cardsLeft);

} // namespace zorvel
