/*
 * Converts text between Windows-1252 and UTF-8, folds letters to lower case and tidies one-line
 * names. Reading UTF-8 goes through one strict decoder that takes a single sequence off the front;
 * the callers loop, dropping the length it reports, until the text is empty. One table serves both
 * directions for the bytes 0x80 to 0x9F, by index towards Unicode and by search back. No state is
 * kept between calls.
 */
#include "base/CodePage1252.h"

#include <array>

namespace zorvel {
namespace {

// 0x80 to 0x9F; the five codes Windows leaves unassigned map to the same C1 code points.
constexpr std::array<char32_t, 32> HighControlRange = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The code point of one UTF-8 sequence at the start of `text`, and its length; nothing for a
// malformed, overlong or surrogate sequence.
std::optional<std::pair<char32_t, size_t>> decodeUtf8(std::string_view text) {
    // The text must not be empty; both callers test that before each call.
    const auto lead = static_cast<unsigned char>(text[0]);
    size_t length;
    char32_t codePoint;
    if (lead < 0x80)
        return std::pair<char32_t, size_t>{lead, 1};
    // 0xC0 and 0xC1 could only begin overlong forms, so they are refused with the stray
    // continuation bytes.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
    } else {
        return std::nullopt;
    }
    if (text.size() < length)
        return std::nullopt;
    for (size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80)
            return std::nullopt;
        // Each continuation byte adds six bits: C3 A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    // The least value that needs this length: E0 80 80 decodes to 0, below 0x800, and is refused
    // as overlong.
    const char32_t smallest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (codePoint < smallest || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return std::nullopt;
    return std::pair<char32_t, size_t>{codePoint, length};
}

void appendUtf8(std::string& utf8, char32_t c) {
    if (c < 0x80) {
        utf8 += static_cast<char>(c);
    } else if (c < 0x800) {
        utf8 += static_cast<char>(0xC0 | (c >> 6));
        utf8 += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        // Three bytes are the most needed, as the code points passed in come from Windows-1252,
        // the highest being 0x2122.
        utf8 += static_cast<char>(0xE0 | (c >> 12));
        utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        utf8 += static_cast<char>(0x80 | (c & 0x3F));
    }
}

char32_t lowerOf1252Letter(char32_t c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return c + 0x20;
    switch (c) {
    case 0x0160: // S with caron
    case 0x0152: // O-E
    case 0x017D: // Z with caron
        return c + 1;
    // Its small letter lies in the Latin-1 range, not next to it as with the three above.
    case 0x0178: // Y with diaeresis
        return 0xFF;
    default:
        return c;
    }
}

} // namespace

char32_t codePointOf1252(unsigned char byte) {
    return (byte >= 0x80 && byte < 0xA0) ? HighControlRange[byte - 0x80] : char32_t(byte);
}

char byteOf1252(char32_t codePoint) {
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return static_cast<char>(codePoint);
    // An unassigned code such as 0x81 finds itself here, but code point 0x80 is not in the table
    // and becomes '?'.
    for (size_t i = 0; i < HighControlRange.size(); ++i)
        if (HighControlRange[i] == codePoint)
            return static_cast<char>(0x80 + i);
    return '?';
}

std::optional<std::string> utf8To1252(std::string_view text) {
    std::string converted;
    converted.reserve(text.size());
    bool beyondAscii = false;
    while (!text.empty()) {
        const auto character = decodeUtf8(text);
        // One bad sequence refuses the whole text, so 8-bit text is never half converted: a lone
        // E9 announces three bytes and fails.
        if (!character)
            return std::nullopt;
        beyondAscii = beyondAscii || character->second > 1;
        converted += byteOf1252(character->first);
        text.remove_prefix(character->second);
    }
    if (!beyondAscii)
        return std::nullopt;
    return converted;
}

std::string utf8From1252(std::string_view text) {
    std::string utf8;
    utf8.reserve(text.size());
    for (const unsigned char byte : text)
        appendUtf8(utf8, codePointOf1252(byte));
    return utf8;
}

std::string foldedUtf8(std::string_view text) {
    std::string folded;
    folded.reserve(text.size());
    while (!text.empty()) {
        const auto character = decodeUtf8(text);
        // After a malformed sequence only one byte is passed over, so decoding resumes at the very
        // next byte.
        const size_t length = character ? character->second : 1;
        const char32_t lower = character ? lowerOf1252Letter(character->first) : 0;
        if (character && lower != character->first)
            appendUtf8(folded, lower);
        else
            folded.append(text.substr(0, length));
        text.remove_prefix(length);
    }
    return folded;
}

std::string oneLineName(std::string name, std::size_t maxLength) {
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = ' ';
    // Cut before trimming, so leading blanks count towards the limit: two spaces and "abc" cut to
    // 4 leave "ab".
    if (name.size() > maxLength)
        name.resize(maxLength);
    // A non-breaking space is as blank as a space.
    const auto first = name.find_first_not_of(" \t\xA0");
    if (first == std::string::npos)
        return {};
    const auto last = name.find_last_not_of(" \t\xA0");
    return name.substr(first, last - first + 1);
}

} // namespace zorvel
