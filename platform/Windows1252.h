#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace zorvel::platform {

// The program's texts are Windows-1252 bytes; Qt's are Unicode. Conversion happens only here.
QString fromAnsi(std::string_view text);
std::string toAnsi(const QString& text);

} // namespace zorvel::platform
