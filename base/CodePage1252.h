#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zorvel {

// The program's 8-bit text is Windows-1252. These map its bytes to Unicode code points and back.
char32_t codePointOf1252(unsigned char byte);

// The byte that stands for a code point, or '?' where the code page has none.
char byteOf1252(char32_t codePoint);

// Text that is valid UTF-8 and holds at least one character beyond ASCII, converted to
// Windows-1252; nothing for any other text (plain ASCII, or 8-bit text already).
std::optional<std::string> utf8To1252(std::string_view text);

// Windows-1252 text as UTF-8, for what other programs read as Unicode (a database).
std::string utf8From1252(std::string_view text);

// UTF-8 text with the letters of Windows-1252 folded to lower case: A to Z, \u00C0 to \u00DE
// but the multiplication sign, and the four letters of 0x8A to 0x9F (S, O-E, Z with caron and
// Y with diaeresis). Every other character, and each byte of a malformed sequence, stands as it
// is.
std::string foldedUtf8(std::string_view text);

// A name the player gave, for one line: control characters (line breaks among them) as spaces,
// cut to `maxLength` characters, blanks at both ends (a non-breaking space among them) trimmed;
// empty where nothing but blanks was given.
std::string oneLineName(std::string name, std::size_t maxLength);

} // namespace zorvel
