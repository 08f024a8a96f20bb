#pragma once

#include <QString>

#include <optional>
#include <string>

class QMimeData;

namespace zorvel::platform {

// A path as the file layer takes it: the system's bytes on POSIX systems, UTF-8 on Windows.
std::string systemPath(const QString& path);
// A path of the file layer as Qt shows and opens it.
QString fromSystemPath(const std::string& path);
// The first file a drop or a paste carries, where it is a local file: nothing else can be read.
std::optional<std::string> localFileOf(const QMimeData* data);

} // namespace zorvel::platform
