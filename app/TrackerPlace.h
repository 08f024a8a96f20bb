#pragma once

#include "skin/WindowDrag.h"
#include "skin/WindowStates.h"

#include <QPoint>

#include <optional>

namespace zorvel {

// Where the tracker stands: its collapsed place, kept where the player can reach it on the
// screens as they are now, from which a larger state stands moved just enough to fit the
// screen that place is on. A drag of the background moves it.
class TrackerPlace {
public:
    // The place stored at the last exit, made reachable.
    void start(QPoint stored);
    // After a change of the screens.
    void keepOnScreens();
    QPoint collapsed() const { return collapsed_; }
    // Where the window stands in `state`.
    QPoint placeFor(WindowState state) const;

    void press(int x, int y) { drag_.press(x, y); }
    void release() { drag_.release(); }
    // Where the window at `origin` goes for the pointer at (x, y) in its own coordinates while
    // the background is held: on the screen under the pointer; nothing without a drag, or off
    // every screen.
    std::optional<QPoint> dragTo(QPoint origin, int x, int y) const;
    // The window's place after a drag is its collapsed place.
    void dragged(QPoint place) { collapsed_ = place; }

private:
    QPoint collapsed_;
    WindowDrag drag_;
};

} // namespace zorvel
