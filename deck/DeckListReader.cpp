/*
 * Turns the bytes of a deck list into text, the text into lines, and each line into a count and a
 * name. Reading and decoding return strings of their own, but lines and names are views into that
 * text, so it must outlive them. A count that does not parse comes back as none, for the caller to
 * judge.
 */
#include "deck/DeckListReader.h"

#include "base/CodePage1252.h"
#include "base/Errors.h"
#include "base/Files.h"
#include "base/IntegerText.h"

namespace zorvel {
namespace {

constexpr size_t MaxNameLength = 255;
constexpr char CtrlZ = 26;

} // namespace

DeckLine tokenizeDeckLine(std::string_view line) {
    const size_t length = line.size();
    size_t start = line.find_first_not_of(' ');
    const bool onlySpaces = start == std::string_view::npos;
    if (onlySpaces)
        start = length == 0 ? 0 : length - 1;

    size_t separator;
    // A tab ahead of any other text is itself the separator, so the count text before it holds no
    // digits.
    if (onlySpaces || line[start] == '\t') {
        separator = start;
    } else {
        separator = line.find_first_of(" \t", start);
        if (separator == std::string_view::npos)
            return DeckLine{parseInteger(line), {}};
    }

    // "4 Forest" has its separator at 1, so the count text is "4" and the name starts at 2. Only
    // spaces are skipped here: a second tab would stay in the name.
    DeckLine result{parseInteger(line.substr(0, separator)), {}};
    const size_t nameStart = line.find_first_not_of(' ', separator + 1);
    if (nameStart != std::string_view::npos)
        result.name = line.substr(nameStart, MaxNameLength);
    return result;
}

bool DeckListLines::next(std::string_view& line) {
    if (finished_ || rest_.empty())
        return false;
    const size_t end = rest_.find_first_of(std::string_view("\r\n\x1a", 3));
    if (end == std::string_view::npos) {
        line = rest_;
        finished_ = true;
        return true;
    }
    line = rest_.substr(0, end);
    if (rest_[end] == CtrlZ) {
        finished_ = true;
        return !(line.empty());
    }
    // In "a\r\nb" the break is 2 long and leaves "b"; taken as 1, it would yield an extra blank
    // line and shift the numbers of the lines after it.
    size_t breakLength = 1;
    if (rest_[end] == '\r' && end + 1 < rest_.size() && rest_[end + 1] == '\n')
        breakLength = 2;
    rest_.remove_prefix(end + breakLength);
    if (!rest_.empty() && rest_.front() == CtrlZ)
        finished_ = true;
    return true;
}

bool isBlankLine(std::string_view line) {
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

std::string decodeDeckListText(std::string_view bytes) {
    constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
    if (bytes.substr(0, ByteOrderMark.size()) == ByteOrderMark)
        bytes.remove_prefix(ByteOrderMark.size());
    if (auto converted = utf8To1252(bytes))
        return std::move(*converted);
    return std::string(bytes);
}

std::string readDeckListFile(const std::string& path) {
    files::WholeFile file = files::readWholeFile(path, MaxDeckListBytes);
    if (!file.content)
        throw DeckListError("The file " + file.problem + ".");
    return std::move(*file.content);
}

} // namespace zorvel
