#include "settings/IniFile.h"

#include "base/AsciiCase.h"
#include "base/Errors.h"
#include "base/FileDescriptor.h"
#include "base/WholeFile.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <random>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace zorvel {
namespace fs = std::filesystem;
namespace {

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
        // Built up in steps: GCC 12 at -O3 takes "[" + std::string(...) for an overlapping copy.
        std::string header(1, '[');
        header.append(section).append(1, ']');
        appendLine(header);
        appendLine(keyLine(key));
    }
    return result;
}

} // namespace

// One write of the settings file, step by step; any step that fails leaves the file as it was.
class IniFile::Writer {
public:
    Writer(const IniFile& file, fs::path target) : file_(file), target_(std::move(target)) {}

    void write(const std::string& content, const std::optional<struct stat>& old) {
        // A file shared through hard links stays shared only when written where it is.
        if (old && old->st_nlink > 1) {
            writeInPlace(content, *old);
            return;
        }
        fs::path temporary;
        FileDescriptor file = createTemporary(temporary);
        if (file.get() < 0) {
            // The folder takes no new file, but the file itself may still be written in place.
            if (old && (errno == EACCES || errno == EPERM)) {
                writeInPlace(content, *old);
                return;
            }
            fail();
        }
        const mode_t mode = old ? (old->st_mode & 0666) : newFileMode();
        const bool done =
            writeFully(file.get(), content, WriteStep::WriteTemporary) &&
            step(WriteStep::SyncTemporary, [&] { return ::fsync(file.get()) == 0; }) &&
            step(WriteStep::ModeTemporary, [&] { return ::fchmod(file.get(), mode) == 0; }) &&
            file.close() && step(WriteStep::Rename, [&] {
                return ::rename(temporary.c_str(), target_.c_str()) == 0;
            });
        if (!done) {
            ::unlink(temporary.c_str());
            fail();
        }
    }

private:
    // Created private and exclusive: nobody else's file, and no reader of a half-written one.
    FileDescriptor createTemporary(fs::path& temporary) {
        std::random_device random;
        for (int attempt = 0; attempt < 8; ++attempt) {
            temporary = target_;
            temporary += ".tmp" + std::to_string(random());
            if (const auto failing = file_.failingSteps_.find(WriteStep::CreateTemporary);
                failing != file_.failingSteps_.end()) {
                errno = failing->second;
                return FileDescriptor();
            }
            FileDescriptor file(
                ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
            if (file.get() >= 0 || errno != EEXIST)
                return file;
        }
        return FileDescriptor();
    }

    // In place only with the room for the new content made sure first, so that a full disk
    // refuses the write instead of cutting the shared file short.
    void writeInPlace(const std::string& content, const struct stat& old) {
        FileDescriptor file(::open(target_.c_str(), O_RDWR | O_CLOEXEC));
        if (file.get() < 0)
            fail();
        const auto size = static_cast<off_t>(content.size());
        // The room is taken without growing the file, so a refusal leaves it as it was.
        if (size > old.st_size && !step(WriteStep::ReserveInPlace, [&] {
                return ::fallocate(file.get(), FALLOC_FL_KEEP_SIZE, 0, size) == 0;
            }))
            fail();
        const bool done = writeFully(file.get(), content, WriteStep::WriteInPlace) &&
                          ::ftruncate(file.get(), size) == 0 && ::fsync(file.get()) == 0 &&
                          file.close();
        if (!done)
            fail();
    }

    bool writeFully(int fd, const std::string& content, WriteStep which) {
        return file_.failingSteps_.count(which) == 0 && writeAll(fd, content);
    }

    // Runs one step unless a test made it fail.
    template <typename Operation> bool step(WriteStep which, Operation operation) const {
        return file_.failingSteps_.count(which) == 0 && operation();
    }

    static mode_t newFileMode() {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        return 0666 & ~mask;
    }

    [[noreturn]] void fail() const { throw WriteError(file_.path_); }

    const IniFile& file_;
    fs::path target_;
};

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
    writeTexts(section, {{key, value}});
}

void IniFile::writeTexts(const std::string& section, const KeyValues& values) {
    // A line break in a value would smuggle lines into a file other tools read.
    for (const auto& [key, value] : values)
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
    std::optional<struct stat> old;
    if (exists) {
        // Opening for update proves the file itself may be written, which a rename would not.
        const FileDescriptor probe(::open(target.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
        struct stat status {};
        if (probe.get() < 0 || ::fstat(probe.get(), &status) != 0 || !S_ISREG(status.st_mode))
            throw WriteError(path_);
        old = status;
        auto current = readWholeFile(target.string(), MaxFileBytes).content;
        if (!current)
            throw WriteError(path_);
        content = std::move(*current);
    }
    for (const auto& [key, value] : values)
        content = withKey(content, section, key, value);
    Writer(*this, target).write(content, old);
}

void IniFile::failAt(WriteStep step, int error) {
    failingSteps_[step] = error;
}

} // namespace zorvel
