/*
 * Converts text between Windows-1252 bytes and Qt strings, one byte to one UTF-16 unit each way.
 */
#include "platform/Windows1252.h"

#include "base/CodePage1252.h"

namespace zorvel::platform {

QString fromAnsi(std::string_view text) {
    QString result;
    result.reserve(static_cast<qsizetype>(text.size()));
    // Without the cast to unsigned char, bytes from 0x80 up could turn negative.
    for (char c : text)
        result += QChar(static_cast<char16_t>(codePointOf1252(static_cast<unsigned char>(c))));
    return result;
}

std::string toAnsi(const QString& text) {
    std::string result;
    result.reserve(static_cast<size_t>(text.size()));
    for (QChar c : text)
        result += byteOf1252(c.unicode());
    return result;
}

} // namespace zorvel::platform
