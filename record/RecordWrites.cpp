/*
 * Writes to the record: adds games, removes them, takes one back out whole, and changes single
 * fields of a game or the groups of a deck. Each public operation runs in one transaction inside
 * failingAs, so a failure of SQLite reaches the caller as a RecordError and leaving before
 * commit() undoes the whole. Games and groups go in through writers that hold prepared statements,
 * while removals and field edits also leave a dated row in the changes table. The listener is told
 * only after a commit, and only where the operation had something to write.
 */
#include "record/GameRecord.h"

#include "base/RandomId.h"
#include "deck/CardGroups.h"

#include "record/GameFields.h"
#include "record/RecordTables.h"
#include "record/Sqlite.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <string_view>
#include <unordered_map>

namespace zorvel::record {
namespace {

// Writes groups of cards under their owner, its statements made once for every owner of one
// transaction.
class GroupWriter {
public:
    // Table and column names cannot be bound as parameters, so they are joined into the SQL from
    // `tables`; the groups' own values are bound.
    GroupWriter(Database& db, const GroupTables& tables)
        : addGroup_(db, std::string("INSERT INTO ") + tables.groups + " (" + tables.owner +
                            ", number, name, need, condition, deadline) VALUES (?, ?, ?, ?, ?, ?)"),
          addCard_(db, "INSERT INTO cards (name) VALUES (?) ON CONFLICT DO NOTHING"),
          addMember_(db, std::string("INSERT INTO ") + tables.cards + " (" + tables.owner +
                             ", number, position, card)"
                             " SELECT ?1, ?2, ?3, id FROM cards WHERE name = ?4") {}

    // Only inserts: a caller whose owner may have groups already must delete them first, as
    // keepDeckGroups does.
    void write(std::int64_t owner, const std::vector<CardGroup>& groups) {
        for (const CardGroup& group : groups) {
            addGroup_.bind(1, owner);
            addGroup_.bind(2, std::int64_t{group.number});
            addGroup_.bind(3, group.name);
            addGroup_.bind(4, std::int64_t{group.need});
            addGroup_.bind(5, conditionWords(group.condition));
            addGroup_.bind(6, std::int64_t{group.deadline});
            addGroup_.run();
            for (std::size_t position = 0; position < group.cards.size(); ++position) {
                // The card must have its row first: addMember_ selects the card by name, and
                // without a match it would insert nothing and report no error.
                addCard_.bind(1, group.cards[position]);
                addCard_.run();
                // run() clears the bindings, so the owner and number are bound again for each
                // card.
                addMember_.bind(1, owner);
                addMember_.bind(2, std::int64_t{group.number});
                addMember_.bind(3, static_cast<std::int64_t>(position + 1));
                addMember_.bind(4, group.cards[position]);
                addMember_.run();
            }
        }
    }

private:
    Statement addGroup_;
    Statement addCard_;
    Statement addMember_;
};

// A change of a game's note or presence made here at `now`, after every change of it this
// record has heard of, from whatever clock: at most a moment after the latest time a change
// may carry.
void keepChange(Database& db, const std::string& game, const char* kind, const std::string& value,
                std::int64_t now) {
    // One row is kept per game and kind. With now = 1000, a kept time of 400 gives 1000, and one
    // of 1500 gives 1501, so the new change is still the later one. A kept time beyond ?5 is first
    // cut down to it, so that one wild clock cannot push the times up without end.
    Statement change(db, "INSERT INTO changes (game, kind, value, at, computer)"
                         " VALUES (?1, ?2, ?3, ?4, '') ON CONFLICT (game, kind) DO UPDATE"
                         " SET value = excluded.value,"
                         " at = max(excluded.at, min(changes.at, ?5) + 1), computer = ''");
    change.bind(1, game);
    change.bind(2, std::string(kind));
    change.bind(3, value);
    change.bind(4, now);
    change.bind(5, latestChangeTime(now));
    change.run();
}

// A group as every deck begins with it tells nothing of the deck.
bool asEveryDeckBegins(const CardGroup& group) {
    // A group numbered 2 with no cards, a need of 1, AtLeast, no deadline and the name "Group 2"
    // counts as untouched; renaming it is enough to make it worth keeping.
    return group.cards.empty() && group.need == 1 && group.condition == Condition::AtLeast &&
           group.deadline == 0 && group.name == "Group " + std::to_string(group.number);
}

// Adds games with everything they keep, its statements made once for every game of one
// transaction.
class GameWriter {
public:
    // `now` is read once by the caller, so all games of one writer share the same moment. `db`
    // must outlive the writer, which keeps a reference to it.
    GameWriter(Database& db, std::int64_t now)
        : db_(db), now_(now), hasGame_(db, "SELECT 1 FROM games WHERE game = ?"),
          addDeck_(db, "INSERT INTO decks (name) VALUES (?) ON CONFLICT DO NOTHING"),
          // A version known by its digest alone (from a CSV file, which has no lists) takes the
          // list of the first game that brings one.
          addVersion_(db, "INSERT INTO versions (deck, digest, list)"
                          " SELECT id, ?2, ?3 FROM decks WHERE name = ?1"
                          " ON CONFLICT DO UPDATE SET list = excluded.list WHERE list = ''"),
          learnList_(db, "UPDATE versions SET list = ?3 WHERE list = '' AND digest = ?2"
                         " AND deck = (SELECT id FROM decks WHERE name = ?1)"),
          addGame_(db, addingGame()),
          // Brought back after it was removed (a redo, an undone deletion): present again, later
          // than its removal wherever that went.
          present_(db, "UPDATE changes SET value = 'present', at = max(?2, min(at, ?3) + 1),"
                       " computer = '' WHERE game = ?1 AND kind = 'presence'"),
          addCard_(db, "INSERT INTO cards (name) VALUES (?) ON CONFLICT DO NOTHING"),
          findCard_(db, "SELECT id FROM cards WHERE name = ?"),
          addDrawn_(db, "INSERT INTO drawn (game, position, card) VALUES (?, ?, ?)"),
          addLeft_(db, "INSERT INTO left_in_deck (game, card, copies) VALUES (?, ?, ?)"
                       " ON CONFLICT DO UPDATE SET copies = copies + excluded.copies"),
          groups_(db, GameGroups) {}

    // False, changing nothing, for a game the record holds already.
    bool add(const PlayedGame& game, const std::string& id) {
        hasGame_.bind(1, id);
        const bool known = hasGame_.step();
        // SQLite refuses to bind a statement that has been stepped and not reset, so this comes
        // before the early return, ready for the next game.
        hasGame_.reset();
        if (known)
            return false;
        // Deck, version, game, in this order: each of the later inserts selects the row made
        // before it, and would insert nothing if that row were missing.
        addDeck_.bind(1, game.deckName);
        addDeck_.run();
        bindVersion(addVersion_, game);
        addVersion_.run();
        addGame_.bind(1, game.deckName);
        addGame_.bind(2, game.version);
        // Counts up over the same fields, in the same order and with the same test for a column,
        // as addingGame() does; the two loops must change together or values land in the wrong
        // columns.
        int parameter = 3;
        for (const GameField& field : gameFields())
            if (field.column)
                // The identity, drawn where the game came without one.
                addGame_.bind(parameter++,
                              std::string_view(field.column) == "game" ? id : field.text(game));
        addGame_.run();
        // Read before anything else is inserted, since each new card or drawn row would replace
        // this id.
        const std::int64_t row = db_.lastInsertId();
        // Matches nothing for a game that was never removed, as such a game has no presence row;
        // none is made for it here.
        present_.bind(1, id);
        present_.bind(2, now_);
        present_.bind(3, latestChangeTime(now_));
        present_.run();
        for (std::size_t position = 0; position < game.drawn.size(); ++position) {
            addDrawn_.bind(1, row);
            // Positions are kept from 1, and take() sorts by them to give the draws back in order.
            addDrawn_.bind(2, static_cast<std::int64_t>(position + 1));
            addDrawn_.bind(3, cardRow(game.drawn[position]));
            addDrawn_.run();
        }
        // A card listed twice adds up: entries of 2 and 1 copies end as one row with 3.
        for (const auto& [card, copies] : game.left) {
            addLeft_.bind(1, row);
            addLeft_.bind(2, cardRow(card));
            addLeft_.bind(3, copies);
            addLeft_.run();
        }
        groups_.write(row, game.groups);
        return true;
    }

    // The game's version, known by its digest alone, learns its list from the game: true when
    // it did.
    bool learnList(const PlayedGame& game) {
        // Without this test an empty list would overwrite an empty list, which SQLite counts as a
        // changed row, and the game would seem to have taught something.
        if (game.listText.empty())
            return false;
        bindVersion(learnList_, game);
        learnList_.run();
        return db_.changes() > 0;
    }

private:
    // Each field kept in the table of games from the parameters ?3 on.
    static std::string addingGame() {
        // For two kept fields a and b this gives: INSERT INTO games (version, "a", "b") SELECT
        // v.id, ?3, ?4, followed by the lookup of the version through ?1 and ?2.
        std::string columns;
        std::string values;
        int parameter = 3;
        for (const GameField& field : gameFields())
            if (field.column) {
                columns += std::string(", \"") + field.column + "\"";
                values += ", ?" + std::to_string(parameter++);
            }
        return "INSERT INTO games (version" + columns + ") SELECT v.id" + values +
               " FROM versions v JOIN decks d ON d.id = v.deck WHERE d.name = ?1 AND v.digest = ?2";
    }

    // Serves both addVersion_ and learnList_, whose SQL must therefore agree on ?1 as the deck, ?2
    // as the digest and ?3 as the list.
    static void bindVersion(Statement& statement, const PlayedGame& game) {
        statement.bind(1, game.deckName);
        statement.bind(2, game.version);
        statement.bind(3, game.listText);
    }

    // The card's row, made where the record has none. Games share their cards: each card is
    // looked up once per transaction.
    std::int64_t cardRow(const std::string& card) {
        const auto known = cardRows_.find(card);
        if (known != cardRows_.end())
            return known->second;
        addCard_.bind(1, card);
        addCard_.run();
        // The id is looked up rather than taken from lastInsertId(), because the insert adds no
        // row when the card is already there.
        findCard_.bind(1, card);
        findCard_.step();
        const std::int64_t row = findCard_.number(0);
        findCard_.reset();
        cardRows_.emplace(card, row);
        return row;
    }

    Database& db_;
    std::int64_t now_;
    Statement hasGame_;
    Statement addDeck_;
    Statement addVersion_;
    Statement learnList_;
    Statement addGame_;
    Statement present_;
    Statement addCard_;
    Statement findCard_;
    Statement addDrawn_;
    Statement addLeft_;
    GroupWriter groups_;
    // Holds good only within the writer's transaction: after a rollback these ids could name rows
    // that no longer exist.
    std::unordered_map<std::string, std::int64_t> cardRows_;
};

} // namespace

// Neither begins nor commits: the caller holds the transaction, so that the deletion and its mark
// are kept together.
bool GameRecord::removeWithin(Database& db, const std::string& game) {
    Statement drop(db, "DELETE FROM games WHERE game = ?");
    drop.bind(1, game);
    drop.run();
    // A game the record does not hold leaves no "deleted" mark behind.
    if (db.changes() == 0)
        return false;
    keepChange(db, game, "presence", "deleted", clock_());
    return true;
}

// Runs the listener on the calling thread, before the operation returns; having no listener is
// fine.
void GameRecord::changed() {
    if (changeListener_)
        changeListener_();
}

std::string GameRecord::add(const PlayedGame& game) {
    // The id is settled before writing and returned in either case, so the caller learns it even
    // when the game was already held.
    const std::string id = game.id.empty() ? randomId() : game.id;
    return failingAs<RecordError>("The game could not be recorded in " + path_ + ": ", [&] {
        Database& db = database();
        Transaction transaction(db);
        // A game the record holds already (a result kept for the next start that was written
        // after all) stays as it is.
        if (!GameWriter(db, clock_()).add(game, id))
            return id;
        transaction.commit();
        changed();
        return id;
    });
}

// All the games go in or none do. The result counts new games only: of one new game, one known
// game that brings a missing list and one known game that brings nothing, it is 1.
std::size_t GameRecord::addGames(const std::vector<PlayedGame>& games) {
    if (games.empty())
        return 0;
    return failingAs<RecordError>("The games could not be added to " + path_ + ": ", [&] {
        Database& db = database();
        Transaction transaction(db);
        GameWriter writer(db, clock_());
        std::size_t added = 0;
        // In the loop learnList stands left of the ||, so it still runs for every known game once
        // this is true.
        bool learned = false;
        for (const PlayedGame& game : games) {
            if (writer.add(game, game.id.empty() ? randomId() : game.id))
                ++added;
            else
                learned = writer.learnList(game) || learned;
        }
        // Nothing was written, so the transaction is left to roll back and the listener is not
        // told.
        if (added == 0 && !learned)
            return std::size_t{0};
        transaction.commit();
        changed();
        return added;
    });
}

bool GameRecord::remove(const std::string& game) {
    return failingAs<RecordError>("The game could not be removed from " + path_ + ": ", [&] {
        Database& db = database();
        Transaction transaction(db);
        const bool removed = removeWithin(db, game);
        transaction.commit();
        if (removed)
            changed();
        return removed;
    });
}

// Reads and deletes under one write lock, so no other connection can alter the game between the
// two. An unknown game gives an empty result and changes nothing.
std::optional<PlayedGame> GameRecord::take(const std::string& game) {
    return failingAs<RecordError>("The game could not be removed from " + path_ + ": ", [&] {
        Database& db = database();
        Transaction transaction(db);
        Statement read(db, readingGames(ComputerAsKept) +
                               ", v.list FROM games g JOIN versions v ON v.id = g.version"
                               " JOIN decks d ON d.id = v.deck WHERE g.game = ?");
        read.bind(1, game);
        if (!read.step())
            return std::optional<PlayedGame>();
        const std::int64_t row = read.number(0);
        PlayedGame taken = gameRead(read);
        // The list is asked for after the columns of readingGames(), so it is found as the last
        // one, however many those are.
        taken.listText = read.text(read.columns() - 1);
        Statement drawn(db, "SELECT c.name FROM drawn dr JOIN cards c ON c.id = dr.card"
                            " WHERE dr.game = ? ORDER BY dr.position");
        drawn.bind(1, row);
        while (drawn.step())
            taken.drawn.push_back(drawn.text(0));
        Statement left(db, "SELECT c.name, l.copies FROM left_in_deck l"
                           " JOIN cards c ON c.id = l.card WHERE l.game = ? ORDER BY c.name");
        left.bind(1, row);
        while (left.step())
            taken.left.emplace_back(left.text(0), static_cast<std::int32_t>(left.number(1)));
        auto groups = readGroups(db, GameGroups, "?1", [row](Statement& q) { q.bind(1, row); });
        taken.groups = std::move(groups[row]);
        // Comes after all the reading, which goes by the game's row.
        removeWithin(db, game);
        transaction.commit();
        changed();
        return std::optional(std::move(taken));
    });
}

void GameRecord::setNote(const std::string& game, const std::string& note) {
    change(game, gameField("note"), note, "The note");
}

void GameRecord::setOpponent(const std::string& game, const std::string& opponent) {
    change(game, gameField("opponent"), opponent, "The opponent");
}

// The same text goes into the game's column and into its change, so both hold one form of the
// value.
void GameRecord::setWentFirst(const std::string& game, WentFirst wentFirst) {
    change(game, gameField("went_first"), keptText(wentFirst), "Who went first");
}

void GameRecord::change(const std::string& game, const GameField& field, const std::string& text,
                        const std::string& what) {
    failingAs<RecordError>(what + " could not be kept in " + path_ + ": ", [&] {
        Database& db = database();
        Transaction transaction(db);
        Statement update(db, std::string("UPDATE games SET \"") + field.column +
                                 "\" = ? WHERE game = ?");
        update.bind(1, text);
        update.bind(2, game);
        update.run();
        // An unknown game is left without a change of its own. Setting the value a game already
        // has still counts as an update, so it gets a new time and the listener is told.
        if (db.changes() == 0)
            return;
        keepChange(db, game, field.changeKind, text, clock_());
        transaction.commit();
        changed();
    });
}

// Replaces all that the deck kept. Groups keep their own numbers, so if only the second differs
// from its beginning, a single row numbered 2 is stored. An empty list clears the deck's groups.
void GameRecord::keepDeckGroups(const std::string& deckName, const std::vector<CardGroup>& groups) {
    std::vector<CardGroup> worthKeeping;
    std::copy_if(groups.begin(), groups.end(), std::back_inserter(worthKeeping),
                 [](const CardGroup& group) { return !asEveryDeckBegins(group); });
    failingAs<RecordError>("The deck's groups could not be kept in " + path_ + ": ", [&] {
        Database& db = database();
        Transaction transaction(db);
        // For a deck without a row the inner SELECT gives NULL, which equals nothing, so no row is
        // deleted.
        Statement forget(
            db, "DELETE FROM deck_groups WHERE deck = (SELECT id FROM decks WHERE name = ?)");
        forget.bind(1, deckName);
        forget.run();
        // A deck with nothing to keep is not made a row of its own for it.
        if (!worthKeeping.empty()) {
            Statement addDeck(db, "INSERT INTO decks (name) VALUES (?) ON CONFLICT DO NOTHING");
            addDeck.bind(1, deckName);
            addDeck.run();
            Statement deck(db, "SELECT id FROM decks WHERE name = ?");
            deck.bind(1, deckName);
            deck.step();
            GroupWriter(db, DeckGroups).write(deck.number(0), worthKeeping);
        }
        transaction.commit();
        changed();
    });
}

std::int64_t latestChangeTime(std::int64_t now) {
    // The minimum is taken before adding, so the sum cannot overflow. With a largest value of 100
    // and 10 allowed ahead, a now of 50 gives 60, and a now of 95 is cut to 90 and gives 100.
    return std::min(now, std::numeric_limits<std::int64_t>::max() - ChangesAheadMilliseconds) +
           ChangesAheadMilliseconds;
}

} // namespace zorvel::record
