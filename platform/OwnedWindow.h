#pragma once

#include <Qt>

namespace zorvel::platform {

// A window the tracker opens (the record, the chart, help), made with the tracker as its
// parent: the system sees it as the tracker's own, so that it opens above the tracker, which
// stays above other windows, and never under it. It keeps a main window's buttons.
inline constexpr Qt::WindowFlags OwnedWindowFlags =
    Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
    Qt::WindowCloseButtonHint;

} // namespace zorvel::platform
