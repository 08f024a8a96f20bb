/*
 * Converts between the program's Windows-1252 bytes and Qt's UTF-16 one unit at a time, and
 * refuses editor input that the conversion would change.
 */
#include "platform/Windows1252.h"

#include "base/CodePage1252.h"

namespace zorvel::platform {

QString fromAnsi(std::string_view text) {
    QString result;
    result.reserve(static_cast<qsizetype>(text.size()));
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

bool fitsAnsi(const QString& text) {
    // byteOf1252 gives '?' for a character it has no byte for, so a '?' is a loss unless the text
    // itself had one there.
    for (QChar c : text)
        if (c != u'?' && byteOf1252(c.unicode()) == '?')
            return false;
    return true;
}

QValidator::State AnsiValidator::validate(QString& input, int&) const {
    return fitsAnsi(input) ? Acceptable : Invalid;
}

} // namespace zorvel::platform
