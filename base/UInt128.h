/*
 * Does 128-bit arithmetic on two 64-bit halves, passing carries, borrows and shifted bits between
 * them. Sums, differences and left shifts wrap modulo 2^128. divide is built on the shifts, the
 * comparison and the subtraction, so a change to one of these reaches it too.
 */
#pragma once

#include <cstdint>

namespace zorvel {

// An unsigned 128-bit integer of two 64-bit halves, for the exact arithmetic that a compiler's
// own 128-bit type would serve where it has one.
class UInt128 {
public:
    constexpr UInt128() = default;
    constexpr UInt128(std::uint64_t value) : high_(0), low_(value) {}
    constexpr UInt128(std::uint64_t high, std::uint64_t low) : high_(high), low_(low) {}

    constexpr std::uint64_t high() const { return high_; }
    constexpr std::uint64_t low() const { return low_; }

    // The full product of two 64-bit values.
    static constexpr UInt128 multiply(std::uint64_t a, std::uint64_t b) {
        const std::uint64_t aLow = a & 0xffffffffu, aHigh = a >> 32;
        const std::uint64_t bLow = b & 0xffffffffu, bHigh = b >> 32;
        const std::uint64_t lowLow = aLow * bLow;
        const std::uint64_t highLow = aHigh * bLow;
        const std::uint64_t lowHigh = aLow * bHigh;
        const std::uint64_t highHigh = aHigh * bHigh;
        // Three terms below 2^32 each, so the sum cannot overflow; what exceeds 32 bits is carried
        // into the high half. With both factors 2^64 - 1, middle is 0xFFFFFFFE + 1 + 1 = 2^32,
        // which carries 1.
        const std::uint64_t middle =
            (lowLow >> 32) + (highLow & 0xffffffffu) + (lowHigh & 0xffffffffu);
        return {highHigh + (highLow >> 32) + (lowHigh >> 32) + (middle >> 32),
                (middle << 32) | (lowLow & 0xffffffffu)};
    }

    friend constexpr bool operator==(const UInt128&, const UInt128&) = default;
    friend constexpr bool operator<(const UInt128& a, const UInt128& b) {
        return a.high_ != b.high_ ? a.high_ < b.high_ : a.low_ < b.low_;
    }
    friend constexpr bool operator>(const UInt128& a, const UInt128& b) { return b < a; }

    friend constexpr UInt128 operator+(const UInt128& a, const UInt128& b) {
        const std::uint64_t low = a.low_ + b.low_;
        // An unsigned sum that wrapped is smaller than either operand, which reveals the carry.
        return {a.high_ + b.high_ + (low < a.low_ ? 1u : 0u), low};
    }
    friend constexpr UInt128 operator-(const UInt128& a, const UInt128& b) {
        // Borrows 1 from the high half when the low one is too small: {1, 0} - {0, 1} gives {0,
        // 2^64 - 1}.
        return {a.high_ - b.high_ - (a.low_ < b.low_ ? 1u : 0u), a.low_ - b.low_};
    }
    friend constexpr UInt128 operator&(const UInt128& a, const UInt128& b) {
        return {a.high_ & b.high_, a.low_ & b.low_};
    }
    // Shifts by 0 to 127 places.
    friend constexpr UInt128 operator<<(const UInt128& a, int shift) {
        // Zero is handled apart because the last line would shift a 64-bit value by 64 places,
        // which is undefined.
        if (shift == 0)
            return a;
        if (shift >= 64)
            return {a.low_ << (shift - 64), 0};
        return {(a.high_ << shift) | (a.low_ >> (64 - shift)), a.low_ << shift};
    }
    friend constexpr UInt128 operator>>(const UInt128& a, int shift) {
        if (shift == 0)
            return a;
        if (shift >= 64)
            return {0, a.high_ >> (shift - 64)};
        // The bits leaving the high half enter the top of the low one: {1, 0} >> 1 gives {0,
        // 2^63}.
        return {a.high_ >> shift, (a.low_ >> shift) | (a.high_ << (64 - shift))};
    }
    UInt128& operator>>=(int shift) { return *this = *this >> shift; }

    // The number of significant bits; 0 for zero.
    constexpr int bitLength() const {
        int bits = 0;
        for (std::uint64_t rest = high_ != 0 ? high_ : low_; rest != 0; rest >>= 1)
            ++bits;
        return high_ != 0 ? bits + 64 : bits;
    }

    // Quotient and remainder by a non-zero 64-bit divisor, one bit at a time.
    struct Division;
    constexpr Division divide(std::uint64_t divisor) const;

private:
    std::uint64_t high_ = 0;
    std::uint64_t low_ = 0;
};

// Defined after the class because it holds a UInt128, which must be complete by then.
struct UInt128::Division {
    UInt128 quotient;
    std::uint64_t remainder;
};

constexpr UInt128::Division UInt128::divide(std::uint64_t divisor) const {
    UInt128 quotient;
    UInt128 remainder;
    // Long division from the highest set bit down; zero has no bits and skips the loop. For 7 / 2
    // the remainder goes 1, 3 - 2 = 1, 3 - 2 = 1 and the quotient 0, 1, 3.
    for (int bit = bitLength() - 1; bit >= 0; --bit) {
        // The remainder was below the divisor, so doubling it may need 65 bits; hence it is a
        // UInt128.
        remainder = (remainder << 1) + UInt128((*this >> bit).low_ & 1u);
        quotient = quotient << 1;
        if (!(remainder < UInt128(divisor))) {
            remainder = remainder - UInt128(divisor);
            quotient = quotient + UInt128(1);
        }
    }
    return {quotient, remainder.low_};
}

} // namespace zorvel
