#pragma once

#include <stdexcept>
#include <string>

namespace zorvel {

// Every failure the program raises carries the exact text the user is shown.
class ZorvelError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ConversionError : public ZorvelError {
public:
    explicit ConversionError(const std::string& text)
        : ZorvelError("'" + text + "' is not a valid integer value") {}
};

class InOutError : public ZorvelError {
public:
    InOutError(int code, const std::string& message) : ZorvelError(message), code_(code) {}
    int code() const { return code_; }

private:
    int code_;
};

// Why a deck list was not loaded, shown under the load's own message.
class DeckListError : public ZorvelError {
public:
    using ZorvelError::ZorvelError;
};

// A failure that names a file. The path keeps the system's bytes; what() holds them as they
// are, and a user interface shows them decoded as the system names files.
class PathError : public ZorvelError {
public:
    PathError(const std::string& lead, std::string path)
        : ZorvelError(lead + path), lead_(lead), path_(std::move(path)) {}
    const std::string& lead() const { return lead_; }
    const std::string& path() const { return path_; }

private:
    std::string lead_;
    std::string path_;
};

class WriteError : public PathError {
public:
    explicit WriteError(const std::string& path) : PathError("Unable to write to ", path) {}
};

} // namespace zorvel
