#pragma once

#include <cstdint>
#include <string>

namespace zorvel {

// The chance in percent of drawing one of `copies` next turn with `cardsLeft` cards left:
// copies / cardsLeft * 100, the quotient and the product each rounded to a 64-bit significand
// (as an x87 extended-precision unit does), then rounded half to even. 0 when cardsLeft < 1.
// Computed exactly with integers so that every platform gives the same figures.
std::int64_t nextTurnChance(std::int32_t copies, std::int32_t cardsLeft);

// The chance, in tenths of a percent rounded half to even, of drawing at least one of `copies`
// within `turns` turns, one card a turn, with `cardsLeft` cards left: 1 - C(N - c, t) / C(N, t),
// and all of it once t >= N - c + 1. Exact for every count up to 2^31 - 1 and any number of turns.
std::int64_t chanceWithinTurns(std::int32_t copies, std::int32_t cardsLeft, int turns);

// The expected number of turns until the first copy, (N + 1) / (c + 1), in tenths rounded half
// to even; -1 without copies.
std::int64_t expectedTurnsTenths(std::int32_t copies, std::int32_t cardsLeft);

// "Next turn 22.2% · 2 turns 40.5% · 3 turns 54.9% · 5 turns 76.0% · expected in 4.5 turns",
// in Windows-1252; empty when the deck is empty.
std::string oddsOverTheNextTurns(std::int32_t copies, std::int32_t cardsLeft);

} // namespace zorvel
