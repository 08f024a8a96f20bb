/*
 * Checks the arithmetic that keeps windows on the screens: moving a stored place to where it can
 * be reached, setting a second window beside the tracker, fitting a window on one screen and
 * finding the screen for a point. Everything is worked out from plain rectangles passed in, so no
 * display is needed. A screen's right and bottom edges are its left plus width and top plus
 * height, and the first pixel beyond belongs to it no more.
 */
#include "skin/ScreenPlacement.h"

#include <gtest/gtest.h>

namespace zorvel {
namespace {

// Two screens side by side, the second one taller and starting lower.
const std::vector<ScreenArea> Screens{{0, 0, 1280, 1024}, {1280, 100, 1920, 1080}};

struct PlaceCase {
    const char* name;
    ScreenPoint stored;
    ScreenPoint reachable;
};

class ReachablePlaceTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(ReachablePlaceTest, ComesOntoTheNearestScreen) {
    EXPECT_EQ(reachablePlace(GetParam().stored, Screens), GetParam().reachable);
}

// A piece of 73 x 55 must fit on one screen. The second screen ends at 1280 + 1920 = 3200, so 5000
// comes back to 3127; the first ends at 1024, so 1500 comes back to 969. At 1250 the piece would
// straddle both: moving right to 1280 takes 30 pixels, moving left to 1207 takes 43, so it goes
// right.
INSTANTIATE_TEST_SUITE_P(
    Places, ReachablePlaceTest,
    ::testing::Values(PlaceCase{"OnTheFirstScreen", {265, 122}, {265, 122}},
                      PlaceCase{"OnTheSecondScreen", {3000, 1000}, {3000, 1000}},
                      PlaceCase{"PastTheRightEdge", {5000, 500}, {3127, 500}},
                      PlaceCase{"AboveTheSecondScreen", {2000, 40}, {2000, 100}},
                      PlaceCase{"PastTheLeftAndTop", {-400, -400}, {0, 0}},
                      PlaceCase{"BelowTheFirstScreen", {500, 1500}, {500, 969}},
                      PlaceCase{"AcrossTheTwo", {1250, 300}, {1280, 300}}),
    [](const ::testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

// A window opened beside the tracker, 576 x 600 with its frame, at least 240 x 240, 8 apart.
struct BesideCase {
    const char* name;
    ScreenArea screen;
    ScreenArea tracker;
    ScreenArea placed;
};

class BesideWindowTest : public ::testing::TestWithParam<BesideCase> {};

// Being in the unnamed namespace, it is found from the test body but not from inside gtest's own
// templates, so areas are compared in the test and their numbers printed by hand.
bool operator==(const ScreenArea& a, const ScreenArea& b) {
    return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}

TEST_P(BesideWindowTest, StandsClearOfTheTrackerOnItsScreen) {
    const ScreenArea placed =
        besideWindow(GetParam().tracker, {576, 600}, {240, 240}, GetParam().screen, 8);
    EXPECT_TRUE(placed == GetParam().placed)
        << placed.left << ", " << placed.top << ", " << placed.width << " x " << placed.height;
}

// The sides are tried in the order right, left, above, below. Right of the first tracker is 265 +
// 223 + 8 = 496; left of the second is 900 - 8 - 576 = 316; above the third is 700 - 8 - 600 = 92.
// On the second screen the top moves up from 900 to 1180 - 600 = 580. In the last case the sides
// leave 92 and 94 pixels, less than the least width of 240, so the window covers part of the
// tracker at the right edge, 640 - 240 = 400.
INSTANTIATE_TEST_SUITE_P(
    Places, BesideWindowTest,
    ::testing::Values(
        BesideCase{
            "RightOfTheTracker", {0, 0, 1280, 1024}, {265, 122, 223, 412}, {496, 122, 576, 600}},
        BesideCase{"LeftWhereTheRightIsShort",
                   {0, 0, 1280, 1024},
                   {900, 100, 223, 412},
                   {316, 100, 576, 600}},
        BesideCase{"AboveWhereNeitherSideHasRoom",
                   {0, 0, 1280, 1024},
                   {400, 700, 438, 300},
                   {400, 92, 576, 600}},
        BesideCase{"BelowWhereNothingIsAbove",
                   {0, 0, 1280, 1024},
                   {400, 10, 438, 300},
                   {400, 318, 576, 600}},
        // 1280 x 1024 at 200 %: the screen's height, narrowed to the room left of the tracker.
        BesideCase{
            "NarrowedAtTwiceTheScale", {0, 0, 640, 512}, {300, 100, 223, 412}, {0, 0, 292, 512}},
        BesideCase{"OnTheSecondScreen",
                   {1280, 100, 1920, 1080},
                   {3000, 900, 223, 280},
                   {2416, 580, 576, 600}},
        BesideCase{"OverTheTrackerOnlyWithoutRoom",
                   {0, 0, 640, 512},
                   {100, 50, 438, 412},
                   {400, 0, 240, 512}}),
    [](const ::testing::TestParamInfo<BesideCase>& info) { return std::string(info.param.name); });

// With no screens there is nothing to move onto: the place comes back unchanged, and the screen
// index is -1, which callers must not use as an index.
TEST(ScreenPlacementTest, NoScreensLeaveThePlace) {
    EXPECT_EQ(reachablePlace({5000, 5000}, {}), (ScreenPoint{5000, 5000}));
    EXPECT_EQ(screenAt({}, {0, 0}), -1);
}

// When the window is larger than the screen, the top left corner wins over the far edges.
// Otherwise it moves just far enough: 1024 - 412 = 612.
TEST(ScreenPlacementTest, AWindowLargerThanItsScreenKeepsItsCornerOnIt) {
    EXPECT_EQ(fitOnScreen({50, 50}, {438, 412}, {0, 0, 300, 200}), (ScreenPoint{0, 0}));
    EXPECT_EQ(fitOnScreen({900, 700}, {223, 412}, Screens[0]), (ScreenPoint{900, 612}));
}

// Column 1279 is the last of the first screen and 1280 the first of the second. The point 1400, 50
// is on neither: it lies 50 above the second but over 100 right of the first.
TEST(ScreenPlacementTest, ScreenUnderThePointerElseTheNearest) {
    EXPECT_EQ(screenAt(Screens, {1279, 0}), 0);
    EXPECT_EQ(screenAt(Screens, {1280, 100}), 1);
    EXPECT_EQ(screenAt(Screens, {1400, 50}), 1);
    EXPECT_EQ(screenAt(Screens, {100, 1100}), 0);
}

} // namespace
} // namespace zorvel
