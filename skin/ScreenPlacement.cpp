/*
 * Finds the screen for a point and moves a window's origin so that the window can be reached. The
 * collapsed window's place is kept if one screen holds it whole; otherwise the screen nearest to
 * its centre is chosen and the origin is fitted to that.
 */
#include "skin/ScreenPlacement.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace zorvel {
namespace {

// Zero for a point on the screen. The last column is right() - 1, so with a right edge of 1920 a
// point at 1930 is 11 away. The 64-bit type keeps the squares from overflowing.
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
        // Being strict, the comparison gives a tie to the earlier screen.
        if (distance < best) {
            best = distance;
            nearest = static_cast<int>(i);
        }
    }
    return nearest;
}

ScreenPoint fitOnScreen(ScreenPoint origin, PixelSize size, const ScreenArea& screen) {
    auto fit = [](int start, int extent, int screenStart, int screenEnd) {
        // The start edge is applied last and wins: an extent of 438 on a screen from 0 to 400
        // gives -38, then 0.
        return std::max(screenStart, std::min(start, screenEnd - extent));
    };
    return {fit(origin.x, size.width, screen.left, screen.right()),
            fit(origin.y, size.height, screen.top, screen.bottom())};
}

ScreenPoint reachablePlace(ScreenPoint origin, const std::vector<ScreenArea>& screens) {
    for (const ScreenArea& screen : screens)
        if (holds(screen, origin, CollapsedSize))
            return origin;
    const ScreenPoint centre{origin.x + CollapsedSize.width / 2,
                             origin.y + CollapsedSize.height / 2};
    const int nearest = screenAt(screens, centre);
    // With no screens there is nothing to fit to, so the origin stays.
    if (nearest < 0)
        return origin;
    return fitOnScreen(origin, CollapsedSize, screens[static_cast<size_t>(nearest)]);
}

} // namespace zorvel
