/*
 * Maps a window state to its size, background and button pictures, and a button to its faces and
 * label. The expand and option buttons take their faces from the state's look, the view button
 * depends on whether the deck is showing, and the others are the same throughout.
 */
#include "skin/WindowStates.h"

#include <array>
#include <cstddef>

namespace zorvel {

const StateLook& lookOf(WindowState state) {
    // The state's value is the index, so rows must keep the order of WindowState.
    static const std::array<StateLook, 3> looks{{
        {CollapsedSize, Picture::MinScreen, Picture::B_Expand, Picture::B_Expand_P,
         Picture::B_Option, Picture::B_Option_P, 48, std::nullopt},
        {{223, 412},
         Picture::ExpandedScreen,
         Picture::B_Reduce,
         Picture::B_Reduce_P,
         Picture::B_Option,
         Picture::B_Option_P,
         197,
         162},
        {{438, 412},
         Picture::MaxScreen,
         Picture::B_Reduce,
         Picture::B_Reduce_P,
         Picture::B_Optionoff,
         Picture::B_Optionoff_P,
         415,
         380},
    }};
    return looks[static_cast<std::size_t>(state)];
}

ButtonFaces facesOf(SkinButton button, WindowState state, bool showingDeck) {
    const StateLook& look = lookOf(state);
    switch (button) {
    case SkinButton::Open:
        return {Picture::B_Open, Picture::B_Open_P, "Open"};
    case SkinButton::Expand:
        // The label names what a press does next, not the present state.
        return {look.expandFace, look.expandFacePressed,
                state == WindowState::Collapsed ? "Expand" : "Collapse"};
    case SkinButton::Close:
        return {Picture::B_Close, Picture::B_Close_P, "Close"};
    case SkinButton::Help:
        return {Picture::B_Help, Picture::B_Help_P, "Help"};
    case SkinButton::Option:
        return {look.optionFace, look.optionFacePressed, "Options"};
    case SkinButton::Reset:
        return {Picture::B_Reset, Picture::B_Reset_P, "Reset All Changes"};
    case SkinButton::View:
        // Leaves the switch because this button's faces depend on showingDeck, tested below.
        break;
    }
    // While the deck is showing, the button offers the way back to the drawn cards.
    if (showingDeck)
        return {Picture::B_ViewDraw, Picture::B_ViewDraw_P, "View Drawn Cards"};
    return {Picture::B_ViewDeck, Picture::B_ViewDeck_P, "View Cards in Deck"};
}

} // namespace zorvel
