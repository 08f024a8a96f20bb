/*
 * Checks how stored window places are brought back onto the available screens, using two screens
 * with uneven tops. Places that are already reachable must come back unchanged, and others move
 * only as far as needed. The same screens serve for finding the screen under a point or, failing
 * that, the nearest one.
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

// A place keeps 73 by 55 on its screen: 1280 + 1920 - 73 = 3127 and 1024 - 55 = 969. {1250, 300}
// would move 43 left to fit the first screen but only 30 right to reach the second, so it goes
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

TEST(ScreenPlacementTest, NoScreensLeaveThePlace) {
    EXPECT_EQ(reachablePlace({5000, 5000}, {}), (ScreenPoint{5000, 5000}));
    EXPECT_EQ(screenAt({}, {0, 0}), -1);
}

TEST(ScreenPlacementTest, AWindowLargerThanItsScreenKeepsItsCornerOnIt) {
    EXPECT_EQ(fitOnScreen({50, 50}, {438, 412}, {0, 0, 300, 200}), (ScreenPoint{0, 0}));
    // Only y changes: 700 + 412 passes 1024, so it becomes 1024 - 412 = 612.
    EXPECT_EQ(fitOnScreen({900, 700}, {223, 412}, Screens[0]), (ScreenPoint{900, 612}));
}

TEST(ScreenPlacementTest, ScreenUnderThePointerElseTheNearest) {
    EXPECT_EQ(screenAt(Screens, {1279, 0}), 0);
    // A screen's right edge is exclusive, so x 1280 belongs to the second screen alone.
    EXPECT_EQ(screenAt(Screens, {1280, 100}), 1);
    EXPECT_EQ(screenAt(Screens, {1400, 50}), 1);
    EXPECT_EQ(screenAt(Screens, {100, 1100}), 0);
}

} // namespace
} // namespace zorvel
