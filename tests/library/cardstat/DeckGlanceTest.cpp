// The deck at a glance: the cards left by type and by cost, and the marked group's chances.
#include "cardstat/DeckGlance.h"
#include "deck/AutoDraw.h"
#include "deck/DeckLoad.h"

#include "CardStatFiles.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

namespace zorvel {
namespace {

CardStatRecord costing(const std::string& name, char type, std::string c1, std::string c2,
                       std::string c3) {
    CardStatRecord record = testing::namedRecord(name, type);
    record.Cost1 = std::move(c1);
    record.Cost2 = std::move(c2);
    record.Cost3 = std::move(c3);
    return record;
}

struct Bar {
    std::string group;
    std::int32_t cards;
    std::int64_t nextTurn;
    bool operator==(const Bar&) const = default;
};
std::vector<Bar> bars(const std::vector<GlanceRow>& rows) {
    std::vector<Bar> result;
    for (const GlanceRow& row : rows)
        result.push_back({row.group, row.cards, row.chances[0]});
    return result;
}

// 12 cards left: assets of cost 3 and 4, a base, a program whose cost is no number, a card of
// a type the file does not name, one the file does not hold, and an HQ in play.
TEST(DeckGlanceTest, CountsByTypeAndCost) {
    testing::TempFolder folder;
    const std::string path = folder.write(
        "CardStat.Dat", testing::statisticsBytes({costing("Ember Drake", 'A', "1", "0", "2"),
                                                  costing("Null Field", 'A', "2", "2", "0"),
                                                  costing("Quartz Sentinel", 'B', "", "", ""),
                                                  costing("Orbital Lance", 'P', "X", "1", "0"),
                                                  costing("Ghost Protocol", 'c', "1", "1", "1"),
                                                  costing("Vanta Prime HQ", 'H', "", "", "")}));
    DeckTracker deck;
    loadDeckList(deck,
                 "3 Ember Drake\n2 Null Field\n2 Quartz Sentinel\n2 Orbital Lance\n"
                 "1 Ghost Protocol\n2 Courier Drone\n1 Vanta Prime HQ\n",
                 StartCardRule([](const std::string&) { return false; }));
    CardStatFile statistics(path);
    const CardKinds kinds = lookUpKinds(deck.FullDeck, statistics);
    deck.Groups.put("Ember Drake", 1);
    deck.Groups.put("Orbital Lance", 1);
    ASSERT_EQ(deck.CardsLeft, 13);
    const DeckGlance glance = glanceAt(deck, &kinds);
    // The HQ stands in the deck (no start drew it, or it was put back): a card left like any,
    // so that the types and the costs each add up to the cards left.
    EXPECT_EQ(bars(glance.types), (std::vector<Bar>{{"Asset", 5, 385},
                                                    {"Base", 2, 154},
                                                    {"Enhancement", 0, 0},
                                                    {"Intervention", 0, 0},
                                                    {"Program", 2, 154},
                                                    {"HQ", 1, 77},
                                                    {"Other", 3, 231}}));
    // As many cards as the types: the card the file does not hold may cost anything, the base,
    // the HQ and the card of an unnamed type have no cost.
    EXPECT_EQ(bars(glance.costs), (std::vector<Bar>{{"Cost 3", 3, 231},
                                                    {"Cost 4", 2, 154},
                                                    {"Unknown cost", 4, 308},
                                                    {"No cost", 4, 308}}));
    for (const auto* rows : {&glance.types, &glance.costs}) {
        std::int32_t cards = 0;
        for (const GlanceRow& row : *rows)
            cards += row.cards;
        EXPECT_EQ(cards, deck.CardsLeft);
    }
    EXPECT_EQ(glance.averageCostTenths, 34) << "(3 * 3 + 2 * 4) / 5";
    ASSERT_EQ(glance.groups.size(), 1u);
    EXPECT_EQ(glance.groups[0].name, "Group 1");
    EXPECT_EQ(glance.groups[0].cards, 5);
    EXPECT_EQ(glance.groups[0].chanceWithin(2), 641) << "1 - C(8, 2) / C(13, 2) = 50 / 78";
    EXPECT_FALSE(glance.allGroups) << "one group is all of them";

    const DeckGlance plain = glanceAt(deck, nullptr);
    EXPECT_TRUE(plain.types.empty() && plain.costs.empty() && !plain.averageCostTenths);
    EXPECT_EQ(plain.groups.at(0).cards, 5);
}

// The start-of-game cards count toward their group's need as any drawn card does; a need met
// shows 100 %, and "All groups" waits for the others while "Any group" is met.
TEST(DeckGlanceTest, DrawnCardsCountTowardTheirGroupsNeed) {
    DeckTracker deck;
    loadDeckList(deck, "2 Ash Relay\n3 Ember Drake\n5 Quartz Sentinel\n",
                 StartCardRule([](const std::string& name) { return name == "Ash Relay"; }));
    ASSERT_EQ(deck.CardsLeft, 8);
    deck.Groups.put("Ash Relay", 1);
    deck.Groups.put("Ember Drake", 1);
    deck.Groups.setNeed(1, 3);
    deck.Groups.put("Quartz Sentinel", 2);
    deck.Groups.setNeed(2, 2);
    DeckGlance glance;
    glanceAtGroups(deck, glance);
    ASSERT_EQ(glance.groups.size(), 2u);
    EXPECT_EQ(glance.groups[0].drawn, 2) << "both start cards";
    EXPECT_EQ(glance.groups[0].cards, 3);
    EXPECT_FALSE(glance.groups[0].met);
    EXPECT_EQ(glance.groups[0].chanceWithin(1), 375) << "one more of the three Ember Drakes in 8";
    deck.DeckList.setSelected(deck.DeckList.findName("Ember Drake"));
    deck.drawSelected();
    glance = {};
    glanceAtGroups(deck, glance);
    EXPECT_TRUE(glance.groups[0].met);
    for (int turns : {0, 1, 5, 10})
        EXPECT_EQ(glance.groups[0].chanceWithin(turns), 1000);
    EXPECT_EQ(glance.allGroups->chanceWithin(2), glance.groups[1].chanceWithin(2));
    EXPECT_FALSE(glance.allGroups->met);
    EXPECT_TRUE(glance.anyGroup->met);
    EXPECT_EQ(glance.anyGroup->chanceWithin(1), 1000);
}

} // namespace
} // namespace zorvel
