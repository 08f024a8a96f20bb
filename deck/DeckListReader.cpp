#include "deck/DeckListReader.h"

#include "base/Errors.h"
#include "base/IntegerText.h"
#include "base/WholeFile.h"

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
    if (onlySpaces || line[start] == '\t') {
        separator = start;
    } else {
        separator = line.find_first_of(" \t", start);
        if (separator == std::string_view::npos)
            return DeckLine{parseInteger(line), {}};
    }

    DeckLine result{parseInteger(line.substr(0, separator)), {}};
    const size_t nameStart = line.find_first_not_of(' ', separator + 1);
    if (nameStart != std::string_view::npos)
        result.name = line.substr(nameStart, MaxNameLength);
    return result;
}

bool DeckListLines::next(std::string_view& line) {
    if (finished_ || rest_.empty())
        return false;
    const size_t end = rest_.find_first_of(std::string_view("\r\x1a", 2));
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
    size_t breakLength = 1;
    if (end + 1 < rest_.size() && rest_[end + 1] == '\n')
        breakLength = 2;
    rest_.remove_prefix(end + breakLength);
    if (!rest_.empty() && rest_.front() == CtrlZ)
        finished_ = true;
    return true;
}

std::string readDeckListFile(const std::string& path) {
    if (auto content = readWholeFile(path))
        return std::move(*content);
    throw ZorvelError("Cannot read the deck list " + path);
}

} // namespace zorvel
