#pragma once

// A record of games with a player's years in it: 10,000 games of 50 decks, each deck meeting
// every one of 50 opponent kinds, going first in every other game.
#include "BenchFiles.h"

#include "record/DeckVersion.h"
#include "record/GameRecord.h"
#include "record/Sqlite.h"

#include <filesystem>
#include <string>

namespace zorvel::bench {

constexpr int Decks = 50;
constexpr int Games = 10000;
constexpr int OpponentKinds = 50;

inline record::PlayedGame benchGame(int game) {
    const int deck = game % Decks;
    std::string list;
    for (int card = 0; card < 20; ++card)
        list += "3 " + cardName(deck * 20 + card) + "\n";
    record::PlayedGame played{"Bench Deck " + std::to_string(deck),
                              list,
                              record::deckVersion(list),
                              1700000000 + game * 600,
                              1700000000 + game * 600 + 540,
                              game % 3 != 0,
                              {},
                              {},
                              "",
                              {},
                              "",
                              "",
                              "",
                              {}};
    // Each deck meets the kinds in turn, and any 50 games in a row meet each kind once.
    played.opponent = "Opponent " + std::to_string((game / Decks + deck) % OpponentKinds);
    played.wentFirst =
        game / Decks % 2 == 0 ? record::WentFirst::Player : record::WentFirst::Opponent;
    for (int draw = 0; draw < 25; ++draw)
        played.drawn.push_back(cardName(deck * 20 + (game + draw) % 20));
    for (int card = 0; card < 20; ++card)
        played.left.emplace_back(cardName(deck * 20 + card), 1);
    return played;
}

// The database at `file`, filled once for every benchmark of the run.
inline const std::string&
filledRecord(const std::string& file = (benchFolder() / "record" / "games.sqlite3").string()) {
    static const std::string path = [&file] {
        record::GameRecord record(file);
        for (int game = 0; game < Games; ++game)
            record.add(benchGame(game));
        return file;
    }();
    return path;
}

// The filled record copied to `file` as a record of its own: its own mark, and no computer's
// identity yet, as a record made on another computer.
inline void copyAsARecordOfItsOwn(const std::string& file) {
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    std::filesystem::copy_file(filledRecord(), file,
                               std::filesystem::copy_options::overwrite_existing);
    record::Database(file, 0).exec(
        "UPDATE this_record SET mark = lower(hex(randomblob(16))), computer = ''");
}

// Another computer's record of as many games: the filled record's games under identities of
// their own, at `file`.
inline void otherComputersRecord(const std::string& file) {
    copyAsARecordOfItsOwn(file);
    record::Database db(file, 0);
    db.exec("UPDATE games SET game = lower(hex(randomblob(16)))");
}

} // namespace zorvel::bench
