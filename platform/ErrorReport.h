#pragma once

#include "services/Services.h"

#include <exception>
#include <functional>
#include <string>

namespace zorvel::platform {

// The one guard every event handler runs behind: an exception that escapes becomes a modal
// error box and the program goes on with the next event.
class ErrorReport {
public:
    explicit ErrorReport(services::MessageBoxes& boxes) : boxes_(boxes) {}

    void run(const std::function<void()>& handler) noexcept;
    void report(const std::exception& error) noexcept;

    // A "." is added when the message's last character sorts after ".".
    static std::string boxText(std::string message);

private:
    services::MessageBoxes& boxes_;
};

// A word for the player that tells of no failure of what was asked (a copy of another computer
// not read, a damaged record moved aside, an identity replaced), its paths in the system's
// bytes, in a box of its kind, ended as an error's is.
void tellNotice(services::MessageBoxes& boxes, services::MessageKind kind,
                const std::string& notice);

} // namespace zorvel::platform
