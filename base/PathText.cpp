#include "base/PathText.h"

namespace zorvel {

std::string_view pathSeparators() {
#ifdef _WIN32
    return "\\/:";
#else
    return "/";
#endif
}

std::string folderPart(std::string_view path) {
    const auto last = path.find_last_of(pathSeparators());
    if (last == std::string_view::npos)
        return {};
    return std::string(path.substr(0, last + 1));
}

} // namespace zorvel
