#include "platform/ErrorReport.h"

#include "base/Errors.h"
#include "platform/FilePaths.h"
#include "platform/Windows1252.h"

#include <stdexcept>

namespace zorvel::platform {

std::string ErrorReport::boxText(std::string message) {
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        message += '.';
    return message;
}

void ErrorReport::report(const std::exception& error) noexcept {
    try {
        // A path is the system's bytes: shown as the system decodes file names, so that
        // "/home/zoë/" reads right in a text that is otherwise the program's own.
        if (const auto* named = dynamic_cast<const PathError*>(&error)) {
            boxes_.showError(
                boxText(toAnsi(fromAnsi(named->lead()) + fromSystemPath(named->path()))));
            return;
        }
        boxes_.showError(boxText(error.what()));
    } catch (...) {
        // Nothing is left to tell the user with.
    }
}

void tellNotice(services::MessageBoxes& boxes, services::MessageKind kind,
                const std::string& notice) {
    boxes.showMessage(kind, ErrorReport::boxText(toAnsi(fromSystemPath(notice))));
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
