#pragma once

#include "skin/Pictures.h"

#include <optional>

namespace zorvel {

// The window's three states. The window knows its state from this value alone, never from
// its size on screen.
enum class WindowState { Collapsed, Expanded, Options };

struct PixelSize {
    int width;
    int height;
    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

// Everything that the state decides about the window: its fixed size, its background, the
// faces of the two buttons that change with it and where Close and Help stand.
struct StateLook {
    PixelSize size;
    Picture background;
    Picture expandFace;
    Picture expandFacePressed;
    Picture optionFace;
    Picture optionFacePressed;
    int closeLeft;
    // The collapsed window hides Help, which then stays wherever it was.
    std::optional<int> helpLeft;
};

const StateLook& lookOf(WindowState state);

// The collapsed window: the part of the window that always stays on a screen.
inline constexpr PixelSize CollapsedSize{73, 55};

enum class SkinButton { Open, Expand, Close, Help, Option, Reset, View };

struct ButtonFaces {
    Picture normal;
    Picture pressed;
    // What a click does now, in words: the button's name for assistive technology.
    const char* name;
};

// A picture button's faces at this moment: Expand and Option follow the window's state, View
// the list shown, the others never change.
ButtonFaces facesOf(SkinButton button, WindowState state, bool showingDeck);

} // namespace zorvel
