#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace zorvel {

enum class IntegerSyntax {
    // Optional sign and decimal digits, or "$", "x", "X", "0x", "0X" and hexadecimal digits
    // taken as 32-bit two's complement: deck list counts and window positions.
    DecimalOrHex,
    // Optional sign and decimal digits only: the amounts in the statistics file.
    DecimalOnly,
};

// Reads the whole text after leading spaces; nothing may follow the digits.
std::optional<std::int32_t> parseInteger(std::string_view text,
                                         IntegerSyntax syntax = IntegerSyntax::DecimalOrHex);

// As parseInteger, raising ConversionError with the text when it is no integer.
std::int32_t toInteger(std::string_view text, IntegerSyntax syntax = IntegerSyntax::DecimalOrHex);

} // namespace zorvel
