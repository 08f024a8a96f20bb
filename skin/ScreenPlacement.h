#pragma once

#include "skin/WindowStates.h"

#include <vector>

namespace zorvel {

struct ScreenPoint {
    int x;
    int y;
    friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

// A screen's area on the desktop, in the same units as window positions.
struct ScreenArea {
    int left;
    int top;
    int width;
    int height;
    int right() const { return left + width; }
    int bottom() const { return top + height; }
};

// The screen that holds the point, else the one nearest to it; -1 when there is none.
int screenAt(const std::vector<ScreenArea>& screens, ScreenPoint point);

// The origin moved as little as it takes for a window of `size` to lie on the screen; where
// the window is larger than the screen, its top-left corner stays on it.
ScreenPoint fitOnScreen(ScreenPoint origin, PixelSize size, const ScreenArea& screen);

// Where the collapsed window can be reached: the origin itself when the collapsed window lies
// wholly on some screen, else the nearest place on the screen nearest to it.
ScreenPoint reachablePlace(ScreenPoint origin, const std::vector<ScreenArea>& screens);

// Where a window of `size` (its frame included) opens on `screen` clear of `tracker`, `gap`
// apart: beside it where a side has the room (the right first), else above or below it, else
// narrowed (or lowered) to the most room beside it, down to `least`; no larger than the screen.
// Only where no side has room for `least` does it cover part of the tracker.
ScreenArea besideWindow(const ScreenArea& tracker, PixelSize size, PixelSize least,
                        const ScreenArea& screen, int gap);

} // namespace zorvel
