// Any bytes as "QUILLOX.INI": after a write the key reads back as written and every other line
// of the file is unchanged.
#include "settings/IniFile.h"

#include "FuzzFile.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Lines with their endings; a last line without one stands as it is.
std::vector<std::string> rawLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const auto feed = text.find('\n', start);
        const auto end = feed == std::string::npos ? text.size() : feed + 1;
        lines.push_back(text.substr(start, end - start));
        start = end;
    }
    return lines;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool sameLine(const std::string& before, const std::string& after, bool lastBefore) {
    if (before == after)
        return true;
    // The last line may gain a line ending when lines are added after it.
    return lastBefore && before.find('\n') == std::string::npos &&
           after.compare(0, before.size(), before) == 0 &&
           (after.substr(before.size()) == "\n" || after.substr(before.size()) == "\r\n");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string before(reinterpret_cast<const char*>(data), size);
    const auto path = zorvel::fuzz::writeInputFile("QUILLOX.INI", data, size);
    zorvel::settings::IniFile file(path);
    const std::string value = "fuzz " + std::to_string(size);
    file.writeText("ZORVEL", "YPos", value);
    if (file.readText("ZORVEL", "YPos", "missing") != value)
        std::abort();

    const std::string after = readAll(path);
    if (after == before)
        return 0; // the key already held the value
    const auto old = rawLines(before);
    const auto now = rawLines(after);
    size_t prefix = 0;
    while (prefix < old.size() && prefix < now.size() &&
           sameLine(old[prefix], now[prefix], prefix + 1 == old.size()))
        ++prefix;
    size_t suffix = 0;
    while (suffix + prefix < old.size() && suffix + prefix < now.size() &&
           old[old.size() - 1 - suffix] == now[now.size() - 1 - suffix])
        ++suffix;
    const size_t oldChanged = old.size() - prefix - suffix;
    const size_t newChanged = now.size() - prefix - suffix;
    // One line rewritten, or the key's line added, or a section header and the key's line.
    if (oldChanged > 1 || newChanged > 2 || newChanged < oldChanged)
        std::abort();
    bool keyLineSeen = false;
    for (size_t i = prefix; i < prefix + newChanged; ++i)
        keyLineSeen |= now[i].find("=" + value) != std::string::npos;
    if (!keyLineSeen)
        std::abort();
    return 0;
}
