#pragma once

namespace zorvel::platform {

// The window places itself, moves when dragged and stays on top, which a Wayland session does
// not let a program do: there it runs through XWayland unless the user chose a platform or no
// X server is reachable.
void preferPlatformThatPlacesWindows();

// Whether there is a display to show the window on: a chosen platform, a Wayland or an X
// display. Without one Qt would abort with a message about its plug-ins.
bool displayToShowOn();

} // namespace zorvel::platform
