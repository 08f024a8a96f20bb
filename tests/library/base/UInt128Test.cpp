/*
 * Checks 128-bit unsigned arithmetic on two 64-bit halves, the high one given first, mostly where
 * a carry or borrow crosses between them.
 */
#include "base/UInt128.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace zorvel {
namespace {

constexpr std::uint64_t Max = UINT64_MAX;

TEST(UInt128Test, MultiplyKeepsEveryBit) {
    // (2^64 - 1)^2 is 2^128 - 2^65 + 1, so the high half is 2^64 - 2 and the low half 1.
    EXPECT_EQ(UInt128::multiply(Max, Max), UInt128(Max - 1, 1));
    EXPECT_EQ(UInt128::multiply(1ull << 32, 1ull << 32), UInt128(1, 0));
    EXPECT_EQ(UInt128::multiply(0xffffffffull, 0xffffffffull), UInt128(0xfffffffe00000001ull));
    EXPECT_EQ(UInt128::multiply(Max, 100), UInt128(99, Max - 99));
}

TEST(UInt128Test, DivisionGivesQuotientAndRemainder) {
    const auto division = UInt128(Max - 1, 1).divide(Max);
    EXPECT_EQ(division.quotient, UInt128(Max));
    EXPECT_EQ(division.remainder, 0u);
    const auto withRest = (UInt128(1) << 96).divide(3);
    EXPECT_EQ(withRest.remainder, 1u);
    // Multiplies the quotient back half by half; its high half, 0x55555555, times 3 still fits 64
    // bits.
    const UInt128 product = UInt128::multiply(withRest.quotient.low(), 3) +
                            (UInt128(withRest.quotient.high() * 3) << 64);
    EXPECT_EQ(product + UInt128(1), UInt128(1) << 96);
}

TEST(UInt128Test, ShiftsCarryAcrossTheHalves) {
    EXPECT_EQ(UInt128(1) << 64, UInt128(1, 0));
    EXPECT_EQ(UInt128(1, 0) >> 1, UInt128(1ull << 63));
    // The upper of the two set bits is shifted out; the lower lands on bit 127.
    EXPECT_EQ((UInt128(3) << 127).bitLength(), 128);
    EXPECT_EQ(UInt128(0).bitLength(), 0);
    // Subtraction wraps modulo 2^128.
    EXPECT_EQ(UInt128(0, 0) - UInt128(1), UInt128(Max, Max));
}

} // namespace
} // namespace zorvel
