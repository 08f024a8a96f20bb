/*
 * Reads and changes single keys of an INI text while its other lines stay as they stand. The text
 * is split into lines that keep their own endings, findKey locates the section and key, and then a
 * read cuts the value out of the line while a write rebuilds the text around it. Both go through
 * findKey, so a read finds the line that a write changed. A write prepares the whole new content
 * in memory and replaces the file once, at the end.
 */
#include "settings/IniFile.h"

#include "base/AsciiCase.h"
#include "base/Errors.h"
#include "base/Files.h"

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace zorvel::settings {
namespace {

constexpr std::string_view Blanks = " \t";

std::string_view trimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(Blanks);
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(Blanks);
    return text.substr(first, last - first + 1);
}

// Both are views into the split text, which must outlive the lines.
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
        // With "a\r\nb" the feed is at 2 and the ending starts at 1, so the content is "a" and the
        // ending both characters; "b" follows as a last line without an ending.
        const size_t endingStart = (feed > 0 && text[feed - 1] == '\r') ? feed - 1 : feed;
        lines.push_back(
            {text.substr(0, endingStart), text.substr(endingStart, feed + 1 - endingStart)});
        text.remove_prefix(feed + 1);
    }
    return lines;
}

// Text after the closing bracket is ignored and blanks inside are trimmed: "[ Games ] x" gives
// "Games". Without a closing bracket the line is no header.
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

// The first match of the key wins, and a later section of the same name is never looked at. Only
// lines with text move sectionEnd, so a new key goes above the blank lines that part two sections:
// for the lines "[A]", "x=1", a blank one and "[B]", section A ends at 2.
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

std::string_view lineEndingOf(const std::vector<Line>& lines) {
    for (const auto& line : lines)
        if (!line.ending.empty())
            return line.ending;
    return files::nativeLineEnding();
}

std::string withKey(std::string_view content, std::string_view section, std::string_view key,
                    std::string_view value) {
    const auto lines = splitLines(content);
    const auto ending = lineEndingOf(lines);
    const auto place = findKey(lines, section, key);

    std::string result;
    result.reserve(content.size() + section.size() + key.size() + value.size() + 8);
    auto appendLine = [&](std::string_view text) {
        // A last line without an ending gets one first, or the new line would run on from it; an
        // empty result needs none.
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
            // The name stays as the file spells it, while the blanks around it go: "top = 3" set
            // to 5 through the key Top becomes "top=5".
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
        // Built up in steps: GCC 12 at -O3 takes "[" + std::string(...) for an overlapping copy.
        std::string header(1, '[');
        header.append(section).append(1, ']');
        appendLine(header);
        appendLine(keyLine(key));
    }
    return result;
}

} // namespace

std::string IniSnapshot::readText(const std::string& section, const std::string& key,
                                  const std::string& defaultValue) const {
    if (!content_)
        return defaultValue;
    const auto lines = splitLines(*content_);
    const auto place = findKey(lines, section, key);
    if (!place.keyLine)
        return defaultValue;
    const auto text = lines[*place.keyLine].content;
    auto value = trimBlanks(text.substr(text.find('=') + 1));
    // One pair of matching quotes comes off after the blanks outside it, so blanks inside survive;
    // a lone quote is kept. The length limit is applied last.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return std::string(value.substr(0, IniFile::MaxValueLength));
}

IniSnapshot IniFile::snapshot() const {
    return IniSnapshot(files::readWholeFile(path_, MaxFileBytes).content);
}

std::string IniFile::readText(const std::string& section, const std::string& key,
                              const std::string& defaultValue) const {
    return snapshot().readText(section, key, defaultValue);
}

void IniFile::writeText(const std::string& section, const std::string& key,
                        const std::string& value) {
    writeTexts(section, {{key, value}});
}

void IniFile::writeTexts(const std::string& section, const KeyValues& values) {
    // A line break in a value would smuggle lines into a file other tools read.
    for (const auto& [key, value] : values)
        if (value.find_first_of("\r\n") != std::string::npos)
            throw WriteError(path_);

    std::string content;
    if (files::exists(path_)) {
        auto current = files::readWholeFile(path_, MaxFileBytes).content;
        // A file that is there but gives no content stops the write: going on with empty text
        // would replace everything in it with the new keys.
        if (!current)
            throw WriteError(path_);
        content = std::move(*current);
    }
    // Each pass works on the result of the one before, so a section added for the first key is
    // found by the second, and a key given twice ends with its last value.
    for (const auto& [key, value] : values)
        content = withKey(content, section, key, value);
    // Shared with other tools and users: a link is followed only where no one else could
    // have planted it.
    if (!files::replaceFile(path_, content, files::Links::FollowTrusted, failingSteps_))
        throw WriteError(path_);
}

void IniFile::failAt(WriteStep step, int error) {
    failingSteps_[step] = error;
}

} // namespace zorvel::settings
