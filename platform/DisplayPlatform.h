#pragma once

namespace zorvel::platform {

// The window places itself, moves when dragged and stays on top, which a Wayland session does
// not let a program do: there it runs through XWayland unless the user chose a platform or no
// X server is reachable.
void preferPlatformThatPlacesWindows();

} // namespace zorvel::platform
