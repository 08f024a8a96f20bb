#pragma once

#include "skin/WindowStates.h"

#include <algorithm>
#include <cstdint>

namespace zorvel {

// Moving the frameless window by its background: the pressed point stays under the pointer,
// and the window's collapsed top-left corner stays on the primary screen in every state.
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

    // The bound against the right or bottom edge wins over 0 when the two conflict.
    static int clamp(int origin, int pointer, int grab, int screenExtent, int margin) {
        const long long wanted = static_cast<long long>(origin) + pointer - grab;
        return static_cast<int>(
            std::min<long long>(screenExtent - margin, std::max<long long>(0, wanted)));
    }
    int newLeft(int left, int x, int screenWidth) const {
        return clamp(left, x, GrabX, screenWidth, MarginWidth);
    }
    int newTop(int top, int y, int screenHeight) const {
        return clamp(top, y, GrabY, screenHeight, MarginHeight);
    }
};

} // namespace zorvel
