#include "settings/IniFile.h"

#include "base/AsciiCase.h"
#include "base/Errors.h"
#include "base/WholeFile.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string_view>
#include <vector>

namespace zorvel {
namespace fs = std::filesystem;
namespace {

using FileHandle = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

constexpr std::string_view Blanks = " \t";

std::string_view trimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(Blanks);
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(Blanks);
    return text.substr(first, last - first + 1);
}

struct Line {
    std::string_view content; // without its line ending
    std::string_view ending;  // "\n", "\r\n" or empty for a last line without one
};

std::vector<Line> splitLines(std::string_view text) {
    std::vector<Line> lines;
    while (!text.empty()) {
        const auto feed = text.find('\n');
        if (feed == std::string_view::npos) {
            lines.push_back({text, {}});
            break;
        }
        const size_t endingStart = (feed > 0 && text[feed - 1] == '\r') ? feed - 1 : feed;
        lines.push_back(
            {text.substr(0, endingStart), text.substr(endingStart, feed + 1 - endingStart)});
        text.remove_prefix(feed + 1);
    }
    return lines;
}

std::optional<std::string_view> sectionName(std::string_view content) {
    const auto text = trimBlanks(content);
    if (text.empty() || text.front() != '[')
        return std::nullopt;
    const auto close = text.find(']');
    if (close == std::string_view::npos)
        return std::nullopt;
    return trimBlanks(text.substr(1, close - 1));
}

std::optional<std::string_view> keyName(std::string_view content) {
    const auto equals = content.find('=');
    if (equals == std::string_view::npos)
        return std::nullopt;
    return trimBlanks(content.substr(0, equals));
}

// Where a section's lines run and where its key stands, for the first section of that name.
struct KeyPlace {
    std::optional<size_t> header;
    size_t sectionEnd = 0; // one past the section's last line that is not blank
    std::optional<size_t> keyLine;
};

KeyPlace findKey(const std::vector<Line>& lines, std::string_view section, std::string_view key) {
    KeyPlace place;
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto name = sectionName(lines[i].content);
        if (!place.header) {
            if (name && caselessEqual(*name, section)) {
                place.header = i;
                place.sectionEnd = i + 1;
            }
            continue;
        }
        if (name)
            break;
        if (!trimBlanks(lines[i].content).empty())
            place.sectionEnd = i + 1;
        const auto lineKey = keyName(lines[i].content);
        if (!place.keyLine && lineKey && caselessEqual(*lineKey, key))
            place.keyLine = i;
    }
    return place;
}

std::string_view platformLineEnding() {
#ifdef _WIN32
    return "\r\n";
#else
    return "\n";
#endif
}

std::string_view lineEndingOf(const std::vector<Line>& lines) {
    for (const auto& line : lines)
        if (!line.ending.empty())
            return line.ending;
    return platformLineEnding();
}

std::string withKey(std::string_view content, std::string_view section, std::string_view key,
                    std::string_view value) {
    const auto lines = splitLines(content);
    const auto ending = lineEndingOf(lines);
    const auto place = findKey(lines, section, key);

    std::string result;
    result.reserve(content.size() + section.size() + key.size() + value.size() + 8);
    auto appendLine = [&](std::string_view text) {
        if (!result.empty() && result.back() != '\n')
            result += ending;
        result += text;
        result += ending;
    };
    auto keyLine = [&](std::string_view name) {
        return std::string(name) + "=" + std::string(value);
    };

    for (size_t i = 0; i < lines.size(); ++i) {
        if (place.keyLine && *place.keyLine == i) {
            result += keyLine(*keyName(lines[i].content));
            result += lines[i].ending;
        } else {
            result += lines[i].content;
            result += lines[i].ending;
        }
        if (place.header && !place.keyLine && place.sectionEnd == i + 1)
            appendLine(keyLine(key));
    }
    if (!place.header) {
        appendLine("[" + std::string(section) + "]");
        appendLine(keyLine(key));
    }
    return result;
}

bool writeAll(std::FILE* file, const std::string& content) {
    return std::fwrite(content.data(), 1, content.size(), file) == content.size() &&
           std::fflush(file) == 0;
}

// A new file beside the target, so that a failed write never leaves the shared file cut short.
bool replaceThroughTemporary(const fs::path& target, const std::string& content,
                             bool targetExists) {
    std::random_device random;
    for (int attempt = 0; attempt < 8; ++attempt) {
        fs::path temporary = target;
        temporary += ".tmp" + std::to_string(random());
        FileHandle file(std::fopen(temporary.string().c_str(), "wbx"), &std::fclose);
        if (!file) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        const bool written = writeAll(file.get(), content);
        const bool closed = std::fclose(file.release()) == 0;
        std::error_code error;
        if (written && closed && targetExists)
            fs::permissions(temporary, fs::status(target).permissions(), error);
        if (written && closed && !error) {
            fs::rename(temporary, target, error);
            if (!error)
                return true;
        }
        fs::remove(temporary, error);
        return false;
    }
    return false;
}

} // namespace

std::string IniFile::readText(const std::string& section, const std::string& key,
                              const std::string& defaultValue) const {
    const auto content = readWholeFile(path_, MaxFileBytes).content;
    if (!content)
        return defaultValue;
    const auto lines = splitLines(*content);
    const auto place = findKey(lines, section, key);
    if (!place.keyLine)
        return defaultValue;
    const auto text = lines[*place.keyLine].content;
    auto value = trimBlanks(text.substr(text.find('=') + 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return std::string(value.substr(0, MaxValueLength));
}

void IniFile::writeText(const std::string& section, const std::string& key,
                        const std::string& value) {
    // A line break in a value would smuggle lines into a file other tools read.
    if (value.find_first_of("\r\n") != std::string::npos)
        throw WriteError(path_);

    std::error_code error;
    fs::path target = path_;
    if (fs::is_symlink(fs::symlink_status(target, error))) {
        target = fs::canonical(target, error);
        if (error)
            throw WriteError(path_);
    }
    const bool exists = fs::exists(target, error);
    if (exists && !fs::is_regular_file(target, error))
        throw WriteError(path_);

    std::string content;
    if (exists) {
        // Opening for update proves the file itself may be written, which a rename would not.
        FileHandle probe(std::fopen(target.string().c_str(), "r+b"), &std::fclose);
        if (!probe)
            throw WriteError(path_);
        const auto current = readWholeFile(target.string(), MaxFileBytes).content;
        if (!current)
            throw WriteError(path_);
        content = *current;
    }
    const std::string updated = withKey(content, section, key, value);
    if (replaceThroughTemporary(target, updated, exists))
        return;

    // The folder takes no new file, but the file itself may still be written in place.
    if (!exists)
        throw WriteError(path_);
    FileHandle file(std::fopen(target.string().c_str(), "r+b"), &std::fclose);
    if (!file || !writeAll(file.get(), updated))
        throw WriteError(path_);
    file.reset();
    fs::resize_file(target, updated.size(), error);
    if (error)
        throw WriteError(path_);
}

} // namespace zorvel
