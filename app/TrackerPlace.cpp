/*
 * Works out window positions from one stored point, the collapsed place, and reads the screens
 * afresh for each calculation, so a changed set of screens counts at once. placeFor and dragTo
 * change nothing themselves. A dragged position is kept only when the caller hands it back through
 * dragged.
 */
#include "app/TrackerPlace.h"

#include "platform/Screens.h"
#include "skin/ScreenPlacement.h"

#include <vector>

namespace zorvel {

void TrackerPlace::start(QPoint stored) {
    const ScreenPoint place = reachablePlace({stored.x(), stored.y()}, platform::screenAreas());
    collapsed_ = QPoint(place.x, place.y);
}

void TrackerPlace::keepOnScreens() {
    start(collapsed_);
}

QPoint TrackerPlace::placeFor(WindowState state) const {
    const std::vector<ScreenArea> screens = platform::screenAreas();
    const ScreenPoint place{collapsed_.x(), collapsed_.y()};
    const int screen = screenAt(screens, place);
    // screenAt gives a negative index when no screen holds the place, so this test must come
    // before the index is used below.
    if (state == WindowState::Collapsed || screen < 0)
        return collapsed_;
    const ScreenPoint fitted = fitOnScreen(place, lookOf(state).size, screens[size_t(screen)]);
    return QPoint(fitted.x, fitted.y);
}

std::optional<QPoint> TrackerPlace::dragTo(QPoint origin, int x, int y) const {
    if (!drag_.Dragging)
        return std::nullopt;
    const std::vector<ScreenArea> screens = platform::screenAreas();
    const int screen = screenAt(screens, {origin.x() + x, origin.y() + y});
    if (screen < 0)
        return std::nullopt;
    const ScreenPoint place =
        drag_.newOrigin({origin.x(), origin.y()}, x, y, screens[size_t(screen)]);
    return QPoint(place.x, place.y);
}

} // namespace zorvel
