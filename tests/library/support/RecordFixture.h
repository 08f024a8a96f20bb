#pragma once

// What the record's tests share: a deck list as the reader loads it, and a record of its own in a
// fresh folder with games made to order.
#include "deck/RowList.h"
#include "deck/TDeck.h"
#include "record/DeckVersion.h"
#include "record/GameRecord.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zorvel::record {

// A deck as loaded: rows of names and counts, as the reader merged them.
inline std::string listOf(const std::vector<std::pair<std::string, int>>& rows) {
    RowList deck;
    for (const auto& [name, count] : rows)
        deck.add(name, std::make_unique<TDeck>(name, count));
    return deckListText(deck);
}

class GameRecordTest : public ::testing::Test {
protected:
    std::string databasePath() const { return folder.path("data/zorvel/games.sqlite3"); }

    PlayedGame game(const std::string& deck, bool won, std::vector<std::string> drawn,
                    std::int64_t ended,
                    std::vector<std::pair<std::string, int>> list = {{"Ember Drake", 3},
                                                                     {"Null Field", 2}}) const {
        const std::string text = listOf(list);
        return {deck,
                text,
                deckVersion(text),
                ended - 600,
                ended,
                won,
                std::move(drawn),
                {{"Null Field", 1}},
                "",
                {},
                "",
                "",
                "",
                {}};
    }

    testing::TempFolder folder;
};

} // namespace zorvel::record
