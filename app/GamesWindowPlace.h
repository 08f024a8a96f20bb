#pragma once

#include "settings/ZorvelSettings.h"

#include <QWidget>

#include <optional>

namespace zorvel {

// Where the Games window opens: where it stood when last closed (`place`), kept whole on a
// screen it still finds; else beside the tracker, which stays above every window, on its screen.
void placeAsLastClosed(QWidget& window, const QWidget& trackerWindow,
                       const std::optional<settings::WindowPlace>& place);
// Where `window` stands, as placeAsLastClosed takes it back.
settings::WindowPlace placeOf(const QWidget& window);

} // namespace zorvel
