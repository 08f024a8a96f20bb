#include "base/WholeFile.h"

#include <cstdio>
#include <filesystem>
#include <memory>

namespace zorvel {

std::optional<std::string> readWholeFile(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return std::nullopt;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                         &std::fclose);
    if (!file)
        return std::nullopt;
    std::string content;
    const auto size = std::filesystem::file_size(path, error);
    if (!error)
        content.reserve(static_cast<size_t>(size));
    char buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
        content.append(buffer, got);
    if (std::ferror(file.get()))
        return std::nullopt;
    return content;
}

} // namespace zorvel
