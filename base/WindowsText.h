/*
 * Converts between UTF-8 and UTF-16 by calling the API twice: first without a buffer to learn the
 * length, then to fill a string of that length.
 */
#pragma once

// For the Windows branches of base/ alone: text inside the program is UTF-8, at the API UTF-16.
#include <windows.h>

#include <string>
#include <string_view>

namespace zorvel {

inline std::wstring wide(std::string_view text) {
    // The API treats a length of 0 as an error, so empty text is answered here.
    if (text.empty())
        return {};
    const int length =
        ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring result(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(),
                          length);
    return result;
}

inline std::string narrow(std::wstring_view text) {
    if (text.empty())
        return {};
    // The length is passed explicitly, so no terminator is needed or counted. For CP_UTF8 the last
    // two arguments must be null.
    const int length = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                             nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(),
                          length, nullptr, nullptr);
    return result;
}

} // namespace zorvel
