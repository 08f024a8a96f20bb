/*
 * Checks how text becomes a 32-bit integer: a table of texts goes through parseInteger with its
 * default syntax, a few more through the decimal-only syntax, and one bad text through toInteger.
 * parseInteger reports a bad text as an empty optional, while toInteger throws a ConversionError
 * that quotes it.
 */
#include "base/IntegerText.h"
#include "base/Errors.h"

#include <gtest/gtest.h>

#include <optional>

namespace zorvel {
namespace {

struct IntegerCase {
    const char* text;
    // Empty when the text must be refused.
    std::optional<std::int32_t> value;
};

class DecimalOrHexTest : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(DecimalOrHexTest, ReadsWholeText) {
    EXPECT_EQ(parseInteger(GetParam().text), GetParam().value) << '"' << GetParam().text << '"';
}

// Leading spaces are skipped, but a tab or a trailing space refuses the text. Hexadecimal digits
// fill the 32 bits as they stand, so $FFFFFFFF is -1, and leading zeros do not count towards the
// limit: $00000000FF is 255. The lowest value is written as -2147483647 - 1 because the literal
// 2147483648 does not fit an int.
INSTANTIATE_TEST_SUITE_P(
    NumberRule, DecimalOrHexTest,
    ::testing::Values(
        IntegerCase{"122", 122}, IntegerCase{"  42", 42}, IntegerCase{"+2", 2},
        IntegerCase{"-20", -20}, IntegerCase{"0", 0}, IntegerCase{"007", 7},
        IntegerCase{"2147483647", 2147483647}, IntegerCase{"-2147483648", -2147483647 - 1},
        IntegerCase{"2147483648", std::nullopt}, IntegerCase{"-2147483649", std::nullopt},
        IntegerCase{"123456789012", std::nullopt}, IntegerCase{"$7A", 122}, IntegerCase{"$7a", 122},
        IntegerCase{"xA", 10}, IntegerCase{"XA", 10}, IntegerCase{"0x10", 16},
        IntegerCase{"0X10", 16}, IntegerCase{"$FFFFFFFF", -1},
        IntegerCase{"$80000000", -2147483647 - 1}, IntegerCase{"$100000000", std::nullopt},
        IntegerCase{"$00000000FF", 255}, IntegerCase{"", std::nullopt},
        IntegerCase{"   ", std::nullopt}, IntegerCase{"+", std::nullopt},
        IntegerCase{"-", std::nullopt}, IntegerCase{"$", std::nullopt},
        IntegerCase{"0x", std::nullopt}, IntegerCase{"12a", std::nullopt},
        IntegerCase{"12 ", std::nullopt}, IntegerCase{"-$A", std::nullopt},
        IntegerCase{"+0x1", std::nullopt}, IntegerCase{"\t5", std::nullopt},
        IntegerCase{"1.5", std::nullopt}, IntegerCase{"$G", std::nullopt}));

TEST(DecimalOnlyTest, RefusesHexadecimalPrefixes) {
    EXPECT_EQ(parseInteger(" 5", IntegerSyntax::DecimalOnly), 5);
    EXPECT_EQ(parseInteger("-3", IntegerSyntax::DecimalOnly), -3);
    EXPECT_EQ(parseInteger("$A", IntegerSyntax::DecimalOnly), std::nullopt);
    EXPECT_EQ(parseInteger("0x1", IntegerSyntax::DecimalOnly), std::nullopt);
}

TEST(ToIntegerTest, FailureNamesTheText) {
    try {
        toInteger("12a");
        FAIL() << "no conversion error";
    } catch (const ConversionError& error) {
        EXPECT_STREQ(error.what(), "'12a' is not a valid integer value");
    }
}

} // namespace
} // namespace zorvel
