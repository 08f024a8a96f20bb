#pragma once

#include <string>
#include <string_view>

namespace zorvel {

// The separators that end a folder in a path on this platform.
std::string_view pathSeparators();

// Whether the path starts at a root of this platform: "/" on POSIX systems; a drive ("C:\\" or
// "C:/") or a server ("\\\\server\\") on Windows.
bool isAbsolutePath(std::string_view path);

// The path up to and including its last separator; empty when it holds none.
std::string folderPart(std::string_view path);

} // namespace zorvel
