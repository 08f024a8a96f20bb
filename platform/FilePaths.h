#pragma once

#include <QString>

#include <string>

namespace zorvel::platform {

// A path as the file layer takes it: the system's bytes on POSIX systems, UTF-8 on Windows.
std::string systemPath(const QString& path);
// A path of the file layer as Qt shows and opens it.
QString fromSystemPath(const std::string& path);

} // namespace zorvel::platform
