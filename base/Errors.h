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

class WriteError : public ZorvelError {
public:
    explicit WriteError(const std::string& path) : ZorvelError("Unable to write to " + path) {}
};

} // namespace zorvel
