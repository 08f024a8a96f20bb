#include "cardstat/Chance.h"

#include "base/UInt128.h"

namespace zorvel {
namespace {

using Wide = UInt128;

int bitLength(Wide value) {
    return value.bitLength();
}

// value / 2^shift rounded to nearest, ties to even.
Wide shiftRightRounded(Wide value, int shift) {
    if (shift <= 0)
        return value;
    if (shift >= 128)
        return 0;
    const Wide quotient = value >> shift;
    const Wide remainder = value - (quotient << shift);
    const Wide half = Wide(1) << (shift - 1);
    if (remainder > half || (remainder == half && (quotient & 1) != 0u))
        return quotient + 1;
    return quotient;
}

// A positive number significand * 2^exponent, the significand below 2^64.
struct Extended {
    Wide significand;
    int exponent;
};

// Keeps at most 64 significant bits, rounding half to even.
Extended roundTo64Bits(Extended value) {
    const int excess = bitLength(value.significand) - 64;
    if (excess <= 0)
        return value;
    value.significand = shiftRightRounded(value.significand, excess);
    value.exponent += excess;
    if (bitLength(value.significand) > 64) {
        value.significand >>= 1;
        value.exponent += 1;
    }
    return value;
}

// numerator / denominator rounded to 64 significant bits; both positive and below 2^32.
Extended divide(std::uint64_t numerator, std::uint64_t denominator) {
    // 2^64 <= scaled quotient < 2^97 keeps at least one guard bit beyond the 64 kept; the
    // remainder decides the sticky bit.
    const int scale = 96;
    const Wide::Division division = (Wide(numerator) << scale).divide(denominator);
    Wide quotient = division.quotient;
    const bool inexact = division.remainder != 0;
    const int excess = bitLength(quotient) - 64;
    const Wide dropped = quotient & ((Wide(1) << excess) - 1);
    quotient >>= excess;
    const Wide half = Wide(1) << (excess - 1);
    const bool roundUp = dropped > half || (dropped == half && (inexact || (quotient & 1) != 0u));
    Extended result{quotient + (roundUp ? 1 : 0), excess - scale};
    return roundTo64Bits(result);
}

} // namespace

std::int64_t nextTurnChance(std::int32_t copies, std::int32_t cardsLeft) {
    if (cardsLeft < 1 || copies == 0)
        return 0;
    const bool negative = copies < 0;
    const std::uint64_t magnitude =
        negative ? 0u - static_cast<std::uint64_t>(static_cast<std::int64_t>(copies))
                 : static_cast<std::uint64_t>(copies);
    Extended quotient = divide(magnitude, static_cast<std::uint64_t>(cardsLeft));
    // The significand holds at most 64 bits, so the product is a 64 x 64-bit multiply.
    Extended percent =
        roundTo64Bits({Wide::multiply(quotient.significand.low(), 100), quotient.exponent});
    Wide whole = percent.exponent >= 0 ? percent.significand << percent.exponent
                                       : shiftRightRounded(percent.significand, -percent.exponent);
    const auto value = static_cast<std::int64_t>(whole.low());
    return negative ? -value : value;
}

} // namespace zorvel
