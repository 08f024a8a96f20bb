#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zorvel {

struct WholeFile {
    std::optional<std::string> content;
    // Why there is no content, in words for the user: "cannot be opened (…)", "is not a
    // regular file", "is larger than 64 MB", "cannot be read (…)".
    std::string problem;
};

// The whole content of a regular file of at most `maxBytes`. The file is opened without
// blocking and then checked by what was opened, so a pipe, a device or a folder never blocks
// the reader and nothing can be swapped in between a check and the read.
WholeFile readWholeFile(const std::string& path, std::uint64_t maxBytes);

} // namespace zorvel
