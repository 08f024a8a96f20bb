/*
 * Reads a bounded file into memory, and makes and recognises the names of temporaries. A read
 * settles the opening error and the size first, then takes chunks until none come. The two name
 * functions must agree on the suffix, since the clean-up picks its candidates by it.
 */
#include "base/Files.h"

#include "base/RandomId.h"

#include <algorithm>

namespace zorvel::files {
namespace {

// Whole mebibytes, rounded down: 1572864 bytes give "1 MB".
std::string inMegabytes(std::uint64_t bytes) {
    return std::to_string(bytes / (1024 * 1024)) + " MB";
}

} // namespace

WholeFile readWholeFile(const std::string& path, std::uint64_t maxBytes, Links links) {
    const ReadFile file(path, links);
    if (file.error() == notRegularFileCode() || file.error() == isFolderCode())
        return {std::nullopt, "is not a regular file"};
    if (file.error() != 0)
        return {std::nullopt, "cannot be opened (" + systemMessage(file.error()) + ")"};
    if (file.size() > maxBytes)
        return {std::nullopt, "is larger than " + inMegabytes(maxBytes)};

    std::string content;
    content.reserve(static_cast<std::size_t>(file.size()));
    char buffer[65536];
    for (;;) {
        int error = 0;
        // The bytes gathered so far are the next offset, so chunks join without gaps.
        const auto got = file.readAt(buffer, content.size(), sizeof buffer, error);
        if (!got)
            return {std::nullopt, "cannot be read (" + systemMessage(error) + ")"};
        if (*got == 0)
            break;
        content.append(buffer, *got);
        // A file that grows while it is read is held to the same bound.
        if (content.size() > maxBytes)
            return {std::nullopt, "is larger than " + inMegabytes(maxBytes)};
    }
    return {std::move(content), {}};
}

std::string temporaryName(const std::string& target) {
    return target + ".tmp" + std::to_string(randomNumber());
}

bool isTemporaryOf(std::string_view name, std::string_view targetName) {
    const std::string prefix = std::string(targetName) + ".tmp";
    // At least one character must follow the prefix, because all_of accepts an empty range: for
    // "a.txt", "a.txt.tmp7" passes and "a.txt.tmp" does not.
    if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix)
        return false;
    const std::string_view number = name.substr(prefix.size());
    return std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace zorvel::files
