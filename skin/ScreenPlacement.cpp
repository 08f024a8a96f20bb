/*
 * Places windows on the desktop with plain rectangle arithmetic, right and bottom edges exclusive,
 * and keeps no state between calls. An origin given to reachablePlace comes back unchanged when
 * the collapsed window fits wholly on one screen; otherwise screenAt picks a screen and
 * fitOnScreen moves the origin onto it. besideWindow stands apart: it tries the sides of the
 * tracker in a fixed order and shrinks the window only when none has room for the wanted size.
 */
#include "skin/ScreenPlacement.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace zorvel {
namespace {

// Zero for a point inside. The last pixel is right() - 1, so on a screen from 0 with width 100, x
// = 99 gives 0 and x = 100 gives 1.
std::int64_t distanceSquared(const ScreenArea& screen, ScreenPoint point) {
    const std::int64_t dx =
        point.x < screen.left ? screen.left - point.x : std::max(0, point.x - (screen.right() - 1));
    const std::int64_t dy =
        point.y < screen.top ? screen.top - point.y : std::max(0, point.y - (screen.bottom() - 1));
    return dx * dx + dy * dy;
}

bool holds(const ScreenArea& screen, ScreenPoint origin, PixelSize size) {
    return origin.x >= screen.left && origin.y >= screen.top &&
           origin.x + size.width <= screen.right() && origin.y + size.height <= screen.bottom();
}

} // namespace

int screenAt(const std::vector<ScreenArea>& screens, ScreenPoint point) {
    int nearest = -1;
    std::int64_t best = std::numeric_limits<std::int64_t>::max();
    for (size_t i = 0; i < screens.size(); ++i) {
        const std::int64_t distance = distanceSquared(screens[i], point);
        // Strictly less, so of two equally near screens the earlier in the list wins.
        if (distance < best) {
            best = distance;
            nearest = static_cast<int>(i);
        }
    }
    return nearest;
}

ScreenPoint fitOnScreen(ScreenPoint origin, PixelSize size, const ScreenArea& screen) {
    auto fit = [](int start, int extent, int screenStart, int screenEnd) {
        // The start edge is applied last and so wins: an extent of 120 on a screen from 0 to 100
        // gives at most -20, then 0.
        return std::max(screenStart, std::min(start, screenEnd - extent));
    };
    return {fit(origin.x, size.width, screen.left, screen.right()),
            fit(origin.y, size.height, screen.top, screen.bottom())};
}

ScreenPoint reachablePlace(ScreenPoint origin, const std::vector<ScreenArea>& screens) {
    for (const ScreenArea& screen : screens)
        if (holds(screen, origin, CollapsedSize))
            return origin;
    // The centre picks the screen, not the corner, so a window that hangs over an edge goes to the
    // screen under its middle.
    const ScreenPoint centre{origin.x + CollapsedSize.width / 2,
                             origin.y + CollapsedSize.height / 2};
    const int nearest = screenAt(screens, centre);
    if (nearest < 0)
        return origin;
    return fitOnScreen(origin, CollapsedSize, screens[static_cast<size_t>(nearest)]);
}

ScreenArea besideWindow(const ScreenArea& tracker, PixelSize size, PixelSize least,
                        const ScreenArea& screen, int gap) {
    const int width = std::min(size.width, screen.width);
    const int height = std::min(size.height, screen.height);
    // The room left on each side once the gap is taken; negative where the tracker stands closer
    // to the edge than the gap. With a screen from 0 to 1000, a tracker from 700 to 773 and a gap
    // of 10, right is 217 and left 690.
    const int right = screen.right() - tracker.right() - gap;
    const int left = tracker.left - gap - screen.left;
    const int above = tracker.top - gap - screen.top;
    const int below = screen.bottom() - tracker.bottom() - gap;
    const auto across = [&](int start, int extent, int screenStart, int screenEnd) {
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // requires.
        return std::clamp(start, screenStart, std::max(screenStart, screenEnd - extent));
    };
    const auto atSide = [&](bool toTheRight, int sideWidth) {
        return ScreenArea{toTheRight ? tracker.right() + gap : tracker.left - gap - sideWidth,
                          across(tracker.top, height, screen.top, screen.bottom()), sideWidth,
                          height};
    };
    const auto atEnd = [&](bool downwards, int endHeight) {
        return ScreenArea{across(tracker.left, width, screen.left, screen.right()),
                          downwards ? tracker.bottom() + gap : tracker.top - gap - endHeight, width,
                          endHeight};
    };
    if (width <= right)
        return atSide(true, width);
    if (width <= left)
        return atSide(false, width);
    if (height <= above)
        return atEnd(false, height);
    if (height <= below)
        return atEnd(true, height);
    // From here the wanted size fits nowhere, so one dimension shrinks to the room there is. Equal
    // room goes to the right, and in the next step to above.
    const int side = std::max(right, left);
    if (side >= least.width)
        return atSide(right >= left, side);
    if (const int end = std::max(above, below); end >= least.height)
        return atEnd(below > above, end);
    // No room clear of the tracker: on the side with the most room, on the screen.
    const int narrow = std::min(width, std::max(side, least.width));
    // The side has less room than least.width here, so this place may reach past the screen's
    // edge; the next line pushes it back, over the tracker.
    const ScreenArea placed = atSide(right >= left, narrow);
    return {across(placed.left, narrow, screen.left, screen.right()), placed.top, narrow, height};
}

} // namespace zorvel
