/*
 * Checks the one-line text about a card: its type, its production or cost from the statistics
 * file, and the chance of drawing it next. The fixture writes the statistics file anew for each
 * test, but a test reads it only after assigning a CardStatFile on that path to statistics. The
 * helper line() then builds the card and sets the deck's CardsLeft before asking for the text; the
 * test without a card calls cardInformationLine directly.
 */
#include "cardstat/CardInfoLine.h"
#include "base/Errors.h"
#include "deck/DeckRows.h"

#include "CardStatFiles.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

namespace zorvel {
namespace {

// The amounts must hold at least three entries, as they are indexed unchecked. Each digit
// multiplies the amount of the same number.
CardStatRecord production(const std::string& name, char type, const char digits[3],
                          std::vector<std::string> amounts) {
    CardStatRecord record;
    record.CardName = name;
    record.CardType = type;
    record.ProdDigit1 = digits[0], record.ProdDigit2 = digits[1], record.ProdDigit3 = digits[2];
    record.ProdAmount1 = amounts[0], record.ProdAmount2 = amounts[1],
    record.ProdAmount3 = amounts[2];
    return record;
}

CardStatRecord costs(const std::string& name, char type) {
    CardStatRecord record = testing::namedRecord(name, type);
    record.Cost1 = "3", record.Cost2 = "0", record.Cost3 = "1";
    return record;
}

class CardInfoLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<CardStatRecord> records{
            production("Amber Works", 'B', "213", {"3", " ", "**"}),
            costs("Blue Lancer", 'A'),
            production("Citadel", 'H', "x41", {" ", "**", " 5"}),
            costs("Dull Relic", 'C'),
            costs("Echo", 'E'),
            production("Faulty Mine", 'B', "2 1", {"3", "2", "1"}),
            costs("Gate", 'I'),
            production("Hollow Base", 'B', "111", {"  ", "", "1"}),
            costs("Iris", 'P'),
            costs("Jolt", 'b'),
            costs("Kite", 'a'),
            production("Lofty Base", 'B', "999", {"-3", "+7", "0"}),
        };
        path = folder.write("CardStat.Dat", testing::statisticsBytes(records));
    }

    std::string line(const std::string& name, std::int32_t copies, std::int32_t cardsLeft,
                     bool enhanced = true) {
        TDeck card(name, copies);
        deck.CardsLeft = cardsLeft;
        return cardInformationLine(&card, deck, enhanced, statistics);
    }

    testing::TempFolder folder;
    std::string path;
    CardStatFile statistics{""};
    DeckTracker deck;
};

// A production value is digit times amount, where ** counts as 15 and a single blank as 0: Amber
// Works gives 2*3, 0 and 3*15. Beside a blank amount even the digit x raises no error, as Citadel
// shows. The chance is copies over cards left in percent, with halves going to the even number: 1
// of 8 is 12.5 and shows 12, 3 of 8 is 37.5 and shows 38.
TEST_F(CardInfoLineTest, EveryTypeAndValueRule) {
    statistics = CardStatFile(path);
    const struct {
        const char* name;
        std::int32_t copies, left;
        const char* text;
    } cases[] = {
        {"Amber Works", 1, 11, "Base - Production: 6/0/45 Next Turn: 9%"},
        {"Blue Lancer", 2, 40, "Asset - Cost: 3/0/1 Next Turn: 5%"},
        {"Citadel", 1, 8, "HQ - Production: 0/60/5 Next Turn: 12%"},
        {"Dull Relic", 2, 40, "3/0/1 Next Turn: 5%"},
        {"Echo", 3, 2, "Enhancement - Cost: 3/0/1 Next Turn: 150%"},
        {"Gate", 1, 0, "Intervention - Cost: 3/0/1 Next Turn: 0%"},
        {"Iris", 3, 8, "Program - Cost: 3/0/1 Next Turn: 38%"},
        {"Jolt", 1, 40, "3/0/1 Next Turn: 2%"},
        {"Kite", 23, 40, "3/0/1 Next Turn: 58%"},
        {"Lofty Base", 1, 1, "Base - Production: -27/63/0 Next Turn: 100%"},
        {"Not In File", 2, 40, "Chance next turn: 5%"},
        {"blue lancer", 2, 40, "Chance next turn: 5%"},
        {"Blue Lancer ", 2, 40, "Chance next turn: 5%"},
    };
    // Type letters and names are matched by case: b and a get no label, and blue lancer falls back
    // to the plain line, as does a name with a trailing blank.
    for (const auto& c : cases)
        EXPECT_EQ(line(c.name, c.copies, c.left), c.text) << c.name;
}

TEST_F(CardInfoLineTest, EnhancedModeOffShowsPlainLineWithoutLookUp) {
    // The fixture's initial statistics object stays in place here, as the plain line must come
    // without reading a record.
    EXPECT_EQ(line("Blue Lancer", 2, 40, false), "Chance next turn: 5%");
}

TEST_F(CardInfoLineTest, DrawnListShownDropsTheChance) {
    statistics = CardStatFile(path);
    deck.ShowingDeck = false;
    EXPECT_EQ(line("Blue Lancer", 2, 40), "Asset - Cost: 3/0/1");
    EXPECT_EQ(line("Not In File", 2, 40), "");
}

TEST_F(CardInfoLineTest, NoRowShowsCardsLeftLine) {
    deck.CardsLeft = 11;
    EXPECT_EQ(cardInformationLine(nullptr, deck, true, statistics), "Cards left in deck: 11");
    deck.CardsLeft = 0;
    EXPECT_EQ(cardInformationLine(nullptr, deck, true, statistics), "");
}

TEST_F(CardInfoLineTest, BadProductionNumbersRaiseConversionErrors) {
    statistics = CardStatFile(path);
    const struct {
        const char* name;
        const char* message;
    } cases[] = {
        {"Faulty Mine", "' ' is not a valid integer value"},  // digit converted first
        {"Hollow Base", "'  ' is not a valid integer value"}, // two blanks are no number
    };
    for (const auto& c : cases) {
        try {
            // FAIL returns from the test instead of throwing, so the catch below cannot swallow
            // it.
            line(c.name, 1, 10);
            FAIL() << c.name;
        } catch (const ConversionError& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

TEST_F(CardInfoLineTest, LookUpFailureIsRaised) {
    // Assigned outside EXPECT_THROW: the error has to come from the look-up, not from constructing
    // the CardStatFile.
    statistics = CardStatFile(folder.path("missing/CardStat.Dat"));
    EXPECT_THROW(line("Blue Lancer", 1, 10), InOutError);
}

} // namespace
} // namespace zorvel
