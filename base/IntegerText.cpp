/*
 * Reads an integer of 32 bits from text. parseInteger drops leading spaces, then picks parseHex or
 * parseDecimal by the prefix and the syntax allowed. Both gather the value in 64 bits and give an
 * empty optional on failure, which toInteger turns into a ConversionError.
 */
#include "base/IntegerText.h"

#include "base/Errors.h"

#include <string>

namespace zorvel {
namespace {

int hexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::optional<std::int32_t> parseHex(std::string_view digits) {
    if (digits.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (char c : digits) {
        const int digit = hexDigitValue(c);
        if (digit < 0)
            return std::nullopt;
        // The bound is checked after every digit, so the value is at most 0xFFFFFFFF before the
        // next step and cannot overflow 64 bits, however long the text.
        value = value * 16 + static_cast<std::uint64_t>(digit);
        if (value > 0xFFFFFFFFu)
            return std::nullopt;
    }
    // The bits are kept and read as signed: "FFFFFFFF" gives -1.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

std::optional<std::int32_t> parseDecimal(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    // The negative side reaches one further: "-2147483648" is accepted, "2147483648" is not.
    const std::uint64_t limit = negative ? 2147483648u : 2147483647u;
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        if (value > limit)
            return std::nullopt;
    }
    const auto magnitude = static_cast<std::uint32_t>(value);
    // Negated as unsigned, because 2147483648 has no positive signed counterpart to negate.
    return static_cast<std::int32_t>(negative ? 0u - magnitude : magnitude);
}

} // namespace

std::optional<std::int32_t> parseInteger(std::string_view text, IntegerSyntax syntax) {
    const auto start = text.find_first_not_of(' ');
    if (start == std::string_view::npos)
        return std::nullopt;
    text.remove_prefix(start);
    // A sign hides the hexadecimal prefix: "-$10" goes to parseDecimal and fails at the "$".
    if (syntax == IntegerSyntax::DecimalOrHex) {
        if (text.front() == '$' || text.front() == 'x' || text.front() == 'X')
            return parseHex(text.substr(1));
        if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
            return parseHex(text.substr(2));
    }
    return parseDecimal(text);
}

std::int32_t toInteger(std::string_view text, IntegerSyntax syntax) {
    if (auto value = parseInteger(text, syntax))
        return *value;
    throw ConversionError(std::string(text));
}

} // namespace zorvel
