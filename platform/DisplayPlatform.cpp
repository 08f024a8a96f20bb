#include "platform/DisplayPlatform.h"

#include <cstdlib>

namespace zorvel::platform {

void preferPlatformThatPlacesWindows() {
#ifdef __linux__
    const char* chosen = std::getenv("QT_QPA_PLATFORM");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* x11 = std::getenv("DISPLAY");
    if ((chosen == nullptr || *chosen == '\0') && wayland != nullptr && *wayland != '\0' &&
        x11 != nullptr && *x11 != '\0')
        setenv("QT_QPA_PLATFORM", "xcb", 1);
#endif
}

} // namespace zorvel::platform
