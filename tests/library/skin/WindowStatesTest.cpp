/*
 * Pins the look of the tracker's window: the size, background and button places of its three
 * states, and the pair of pictures each button shows. Both come from lookups by state, lookOf and
 * facesOf, so the tests compare table values and open no window.
 */
#include "skin/WindowStates.h"
#include "skin/WindowDrag.h"

#include <gtest/gtest.h>

namespace zorvel {
namespace {

TEST(WindowStatesTest, EachStateHasItsSizeBackgroundAndButtonPlaces) {
    const StateLook& collapsed = lookOf(WindowState::Collapsed);
    const StateLook& expanded = lookOf(WindowState::Expanded);
    const StateLook& options = lookOf(WindowState::Options);
    EXPECT_EQ(collapsed.size, (PixelSize{73, 55}));
    EXPECT_EQ(expanded.size, (PixelSize{223, 412}));
    EXPECT_EQ(options.size, (PixelSize{438, 412}));
    EXPECT_EQ(collapsed.background, Picture::MinScreen);
    EXPECT_EQ(expanded.background, Picture::ExpandedScreen);
    EXPECT_EQ(options.background, Picture::MaxScreen);
    EXPECT_EQ(collapsed.closeLeft, 48);
    EXPECT_EQ(expanded.closeLeft, 197);
    EXPECT_EQ(options.closeLeft, 415);
    // The collapsed window has no place for a help button, so code that reads helpLeft must check
    // for a value first.
    EXPECT_FALSE(collapsed.helpLeft.has_value());
    EXPECT_EQ(expanded.helpLeft, 162);
    EXPECT_EQ(options.helpLeft, 380);
    // The drag margins have to follow the collapsed size: changing one without the other fails
    // here.
    EXPECT_EQ(WindowDrag::MarginWidth, collapsed.size.width);
    EXPECT_EQ(WindowDrag::MarginHeight, collapsed.size.height);
}

struct FaceCase {
    SkinButton button;
    WindowState state;
    // Matters to the View button, whose picture offers the other view: B_ViewDraw while the deck
    // is showing, B_ViewDeck otherwise.
    bool showingDeck;
    Picture normal;
    Picture pressed;
};

class FacesTest : public ::testing::TestWithParam<FaceCase> {};

TEST_P(FacesTest, FollowTheStateAtThatMoment) {
    const FaceCase& c = GetParam();
    const ButtonFaces faces = facesOf(c.button, c.state, c.showingDeck);
    EXPECT_EQ(faces.normal, c.normal);
    EXPECT_EQ(faces.pressed, c.pressed);
}

using enum WindowState;
using enum Picture;
// Expand shows its reducing face in both larger states, while Option changes face only in the
// Options state.
INSTANTIATE_TEST_SUITE_P(
    Buttons, FacesTest,
    ::testing::Values(FaceCase{SkinButton::Expand, Collapsed, true, B_Expand, B_Expand_P},
                      FaceCase{SkinButton::Expand, Expanded, true, B_Reduce, B_Reduce_P},
                      FaceCase{SkinButton::Expand, Options, false, B_Reduce, B_Reduce_P},
                      FaceCase{SkinButton::Option, Expanded, true, B_Option, B_Option_P},
                      FaceCase{SkinButton::Option, Options, true, B_Optionoff, B_Optionoff_P},
                      FaceCase{SkinButton::View, Expanded, true, B_ViewDraw, B_ViewDraw_P},
                      FaceCase{SkinButton::View, Collapsed, false, B_ViewDeck, B_ViewDeck_P},
                      FaceCase{SkinButton::Open, Options, false, B_Open, B_Open_P},
                      FaceCase{SkinButton::Close, Collapsed, true, B_Close, B_Close_P},
                      FaceCase{SkinButton::Help, Expanded, true, B_Help, B_Help_P},
                      FaceCase{SkinButton::Reset, Expanded, false, B_Reset, B_Reset_P}));

} // namespace
} // namespace zorvel
