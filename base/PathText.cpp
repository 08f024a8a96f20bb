/*
 * Splits and classifies paths by their text alone, without asking the file system.
 */
#include "base/PathText.h"

namespace zorvel {

std::string_view pathSeparators() {
#ifdef _WIN32
    // The colon counts too, so folderPart("C:deck.txt") gives "C:".
    return "\\/:";
#else
    return "/";
#endif
}

bool isAbsolutePath(std::string_view path) {
#ifdef _WIN32
    const bool drive = path.size() >= 3 && path[1] == ':' && (path[2] == '\\' || path[2] == '/');
    return drive || path.substr(0, 2) == "\\\\";
#else
    return !path.empty() && path.front() == '/';
#endif
}

std::string folderPart(std::string_view path) {
    const auto last = path.find_last_of(pathSeparators());
    if (last == std::string_view::npos)
        return {};
    // "decks/a.txt" gives "decks/", ready for a name to be appended.
    return std::string(path.substr(0, last + 1));
}

} // namespace zorvel
