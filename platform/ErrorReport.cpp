#include "platform/ErrorReport.h"

#include <stdexcept>

namespace zorvel::platform {

std::string ErrorReport::boxText(std::string message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        message += '.';
    return message;
}

void ErrorReport::report(const std::exception& error) noexcept {
    try {
        boxes_.showError(boxText(error.what()));
    } catch (...) {
        // Nothing is left to tell the user with.
    }
}

void ErrorReport::run(const std::function<void()>& handler) noexcept {
    try {
        handler();
    } catch (const std::exception& error) {
        report(error);
    } catch (...) {
        report(std::runtime_error("Unknown error"));
    }
}

} // namespace zorvel::platform
