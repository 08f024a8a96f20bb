/*
 * Picks the Linux display back end through environment variables, which Qt reads when the
 * application object is made, so the choice has to come before that.
 */
#include "platform/DisplayPlatform.h"

#include <cstdlib>

namespace zorvel::platform {
#ifdef __linux__
namespace {

bool isSet(const char* name) {
    const char* value = std::getenv(name);
    // A variable set to nothing counts as not set.
    return value != nullptr && *value != '\0';
}

} // namespace
#endif

void preferPlatformThatPlacesWindows() {
#ifdef __linux__
    if (!isSet("QT_QPA_PLATFORM") && isSet("WAYLAND_DISPLAY") && isSet("DISPLAY"))
        setenv("QT_QPA_PLATFORM", "xcb", 1);
#endif
}

bool displayToShowOn() {
#ifdef __linux__
    return isSet("QT_QPA_PLATFORM") || isSet("WAYLAND_DISPLAY") || isSet("DISPLAY");
#else
    return true;
#endif
}

} // namespace zorvel::platform
