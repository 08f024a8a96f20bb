#pragma once

#include "skin/ScreenPlacement.h"
#include "skin/WindowStates.h"

#include <algorithm>
#include <cstdint>

namespace zorvel {

// Moving the frameless window by its background: the pressed point stays under the pointer,
// and the window's collapsed top-left corner stays on one screen in every state.
struct WindowDrag {
    static constexpr int MarginWidth = CollapsedSize.width;
    static constexpr int MarginHeight = CollapsedSize.height;

    bool Dragging = false;
    std::int32_t GrabX = 0;
    std::int32_t GrabY = 0;

    void press(int x, int y) {
        Dragging = true;
        GrabX = x;
        GrabY = y;
    }
    void release() { Dragging = false; }

    // The bound against the right or bottom edge wins over the left or top one when the two
    // conflict.
    static int clamp(int origin, int pointer, int grab, int screenStart, int screenEnd,
                     int margin) {
        const long long wanted = static_cast<long long>(origin) + pointer - grab;
        return static_cast<int>(
            std::min<long long>(screenEnd - margin, std::max<long long>(screenStart, wanted)));
    }
    // The new place for a pointer at (x, y) relative to the window at `origin`, keeping the
    // collapsed corner on `screen`: the screen under the pointer, or the nearest one.
    ScreenPoint newOrigin(ScreenPoint origin, int x, int y, const ScreenArea& screen) const {
        return {clamp(origin.x, x, GrabX, screen.left, screen.right(), MarginWidth),
                clamp(origin.y, y, GrabY, screen.top, screen.bottom(), MarginHeight)};
    }
};

} // namespace zorvel
