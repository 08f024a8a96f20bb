#include "cardstat/Odds.h"

#include "base/UInt128.h"

#include <array>
#include <cstddef>

namespace zorvel {

namespace {

int bitLength(UInt128 value) {
    return value.bitLength();
}

// value / 2^shift rounded to nearest, ties to even.
UInt128 shiftRightRounded(UInt128 value, int shift) {
    if (shift <= 0)
        return value;
    if (shift >= 128)
        return 0;
    const UInt128 quotient = value >> shift;
    const UInt128 remainder = value - (quotient << shift);
    const UInt128 half = UInt128(1) << (shift - 1);
    if (remainder > half || (remainder == half && (quotient & 1) != 0u))
        return quotient + 1;
    return quotient;
}

// A positive number significand * 2^exponent, the significand below 2^64.
struct Extended {
    UInt128 significand;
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
    const UInt128::Division division = (UInt128(numerator) << scale).divide(denominator);
    UInt128 quotient = division.quotient;
    const bool inexact = division.remainder != 0;
    const int excess = bitLength(quotient) - 64;
    const UInt128 dropped = quotient & ((UInt128(1) << excess) - 1);
    quotient >>= excess;
    const UInt128 half = UInt128(1) << (excess - 1);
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
        roundTo64Bits({UInt128::multiply(quotient.significand.low(), 100), quotient.exponent});
    UInt128 whole = percent.exponent >= 0
                        ? percent.significand << percent.exponent
                        : shiftRightRounded(percent.significand, -percent.exponent);
    const auto value = static_cast<std::int64_t>(whole.low());
    return negative ? -value : value;
}

namespace {

// An unsigned integer of 256 bits, enough for a product of five counts below 2^31 times 1000.
class Wide {
public:
    explicit Wide(std::uint64_t value = 0) {
        limbs_[0] = static_cast<std::uint32_t>(value);
        limbs_[1] = static_cast<std::uint32_t>(value >> 32);
    }
    Wide& operator*=(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (auto& limb : limbs_) {
            const std::uint64_t product = static_cast<std::uint64_t>(limb) * factor + carry;
            limb = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        return *this;
    }
    Wide& operator-=(const Wide& other) {
        std::int64_t borrow = 0;
        for (std::size_t i = 0; i < limbs_.size(); ++i) {
            std::int64_t difference =
                static_cast<std::int64_t>(limbs_[i]) - other.limbs_[i] - borrow;
            borrow = difference < 0 ? 1 : 0;
            limbs_[i] = static_cast<std::uint32_t>(difference + (borrow << 32));
        }
        return *this;
    }
    friend int compare(const Wide& a, const Wide& b) {
        for (std::size_t i = a.limbs_.size(); i-- > 0;)
            if (a.limbs_[i] != b.limbs_[i])
                return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
        return 0;
    }
    friend Wide operator*(Wide value, std::uint32_t factor) { return value *= factor; }
    friend Wide operator-(Wide value, const Wide& other) { return value -= other; }

private:
    std::array<std::uint32_t, 8> limbs_{};
};

// numerator / denominator in thousandths, rounded half to even; the quotient lies in [0, 1].
std::int64_t thousandths(const Wide& numerator, const Wide& denominator) {
    const Wide scaled = numerator * 1000;
    std::uint32_t low = 0;
    std::uint32_t high = 1000;
    while (low < high) { // the largest k with k * denominator <= scaled
        const std::uint32_t middle = (low + high + 1) / 2;
        if (compare(denominator * middle, scaled) <= 0)
            low = middle;
        else
            high = middle - 1;
    }
    const Wide twiceRest = (scaled - denominator * low) * 2;
    const int half = compare(twiceRest, denominator);
    return low + ((half > 0 || (half == 0 && low % 2 == 1)) ? 1 : 0);
}

std::string tenthsText(std::int64_t tenths) {
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

} // namespace

std::int64_t chanceWithinTurns(std::int32_t copies, std::int32_t cardsLeft, int turns) {
    if (copies <= 0 || cardsLeft < 1 || turns < 1)
        return 0;
    const std::int64_t left = cardsLeft;
    if (turns >= left - copies + 1)
        return 1000;
    // C(N - c, t) / C(N, t) as a product of t quotients (N - c - i) / (N - i).
    Wide kept(1);
    Wide all(1);
    for (int i = 0; i < turns; ++i) {
        kept *= static_cast<std::uint32_t>(left - copies - i);
        all *= static_cast<std::uint32_t>(left - i);
    }
    return thousandths(all - kept, all);
}

std::int64_t expectedTurnsTenths(std::int32_t copies, std::int32_t cardsLeft) {
    if (copies <= 0 || cardsLeft < 1)
        return -1;
    const std::int64_t numerator = (static_cast<std::int64_t>(cardsLeft) + 1) * 10;
    const std::int64_t denominator = static_cast<std::int64_t>(copies) + 1;
    const std::int64_t quotient = numerator / denominator;
    const std::int64_t twiceRest = (numerator % denominator) * 2;
    const bool up = twiceRest > denominator || (twiceRest == denominator && quotient % 2 == 1);
    return quotient + (up ? 1 : 0);
}

std::string oddsOverTheNextTurns(std::int32_t copies, std::int32_t cardsLeft) {
    if (cardsLeft < 1)
        return {};
    const std::string dot = " \xB7 ";
    std::string text = "Next turn " + tenthsText(chanceWithinTurns(copies, cardsLeft, 1)) + "%";
    for (int turns : {2, 3, 5})
        text += dot + std::to_string(turns) + " turns " +
                tenthsText(chanceWithinTurns(copies, cardsLeft, turns)) + "%";
    const std::int64_t expected = expectedTurnsTenths(copies, cardsLeft);
    if (expected >= 0)
        text += dot + "expected in " + tenthsText(expected) + " turns";
    return text;
}

} // namespace zorvel
