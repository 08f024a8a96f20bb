#pragma once

#include <optional>
#include <string>

namespace zorvel {

// The whole content of a regular file; nothing when the path names no regular file or the
// file cannot be read. Anything else (a folder, a pipe, a device) is never opened, so it
// cannot block the reader.
std::optional<std::string> readWholeFile(const std::string& path);

} // namespace zorvel
