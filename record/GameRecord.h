#pragma once

#include "base/Errors.h"
#include "base/UtcTime.h"
#include "deck/CardGroups.h"
#include "deck/WentFirst.h"
#include "record/RecordSchema.h"
#include "record/RecordStatistics.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zorvel::record {

class Database;
struct VersionsCounted;
struct GameField;

// How far ahead of a computer's clock a change's time is believed: a clock set wrong by more, or
// a time made up, counts as this far ahead, so that no time runs past what an integer holds and
// a later change here still comes after it.
constexpr std::int64_t ChangesAheadMilliseconds = 24 * 60 * 60 * 1000;
// The latest time a change may carry on a computer whose clock says `now`.
std::int64_t latestChangeTime(std::int64_t now);

// The longest texts Zorvel writes into a record, in bytes of UTF-8, with a wide margin: a file
// from outside that holds a longer one is refused, and its text never shown.
// A name (a deck's, which is a file's name; a card's; a group's; a computer's), an identity, a
// time.
constexpr std::int64_t MaxNameBytes = 4096;
// A note, which the Games window's editor takes up to 32,767 characters long.
constexpr std::int64_t MaxNoteBytes = 256 * 1024;
// A deck's list, as a deck list file of at most 64 MB gives it.
constexpr std::int64_t MaxListBytes = 256 * 1024 * 1024;
// A row of a record holds a list, a note and a few names at most.
constexpr std::int64_t MaxRecordValueBytes = MaxListBytes + MaxNoteBytes + 16 * MaxNameBytes;

// One of a deck's groups of cards, as the record keeps it: the player's plan for the deck, "at
// least `need` of these" ("exactly", "at most"), by a turn or not. Text is UTF-8.
struct CardGroup {
    // 1 to 4: which of the deck's groups it is, whatever its name.
    int number = 1;
    std::string name;
    std::int32_t need = 1;
    // The cards' names, each in one group of the deck at most.
    std::vector<std::string> cards;
    Condition condition = Condition::AtLeast;
    // 0 for none, else 1 to CardGroups::MaxDeadline.
    int deadline = 0;

    bool operator==(const CardGroup&) const = default;
};

using zorvel::WentFirst;

// One game that ended with a result, as the record keeps it. Text is UTF-8.
struct PlayedGame {
    // The deck list's file name without its extension, or "Pasted deck".
    std::string deckName;
    // The deck list as deckListText gives it, and its version. A game from a CSV file, which
    // has no lists, comes with its version alone, and an empty list that says it is not known.
    std::string listText;
    std::string version;
    // Seconds since 1970 in UTC: the load or reset that started the game, and its result.
    std::int64_t started = 0;
    std::int64_t ended = 0;
    bool won = false;
    // In the order drawn: a card put back and drawn again stands once, at its last draw.
    std::vector<std::string> drawn;
    // Each card still in the deck at the end, with its copies.
    std::vector<std::pair<std::string, std::int32_t>> left;
    std::string note;
    // The deck's groups with cards in them as they stood when the game started, by number.
    std::vector<CardGroup> groups;
    // Who the game is, for ever: 32 hexadecimal digits drawn at random when its result is given,
    // never reused, kept with it through every undo, export and copy of the record. Empty: the
    // record draws one when the game is added.
    std::string id;
    // The identity of the computer it was played on (RecordFolder), empty for this one.
    std::string computer;
    // The opponent's deck kind in the player's own words; empty: not said.
    std::string opponent;
    WentFirst wentFirst = WentFirst::NotSaid;
};

// The period whose games a question of the record asks about: those that ended at this time or
// later (seconds since 1970, UTC); nothing: every game.
using Since = std::optional<std::int64_t>;

// Why the record could not do what it was asked, in words for the user.
class RecordError : public ZorvelError {
public:
    using ZorvelError::ZorvelError;
};

struct DeckSummary {
    std::string name;
    Tally tally;
    // When its last game ended (seconds since 1970, UTC).
    std::int64_t lastPlayed = 0;
};

struct VersionSummary {
    std::string version;
    std::string listText;
    Tally tally;
    std::int64_t firstPlayed = 0;
    std::int64_t lastPlayed = 0;
    // Against the version played before it (its first game), with their copies: "2 Ember Drake";
    // nothing where either list is not known.
    std::vector<std::string> added;
    std::vector<std::string> removed;
};

struct GameSummary {
    std::string id;
    std::string version;
    std::int64_t started = 0;
    std::int64_t ended = 0;
    bool won = false;
    std::vector<std::string> drawn;
    std::string note;
    // As the game stored them at its start, by number.
    std::vector<CardGroup> groups;
    // The name of the computer it was played on, as that computer last gave it; empty for this
    // one.
    std::string computer;
    // As PlayedGame's.
    std::string opponent;
    WentFirst wentFirst = WentFirst::NotSaid;
};

// The record of every game played to a result: an SQLite database of the user's own, opened at
// the first need (a result given, the record looked at), never at start. Every change is one
// transaction: whole or not at all; every value is bound, never written into the SQL.
class GameRecord {
public:
    // How long a change waits for another connection that holds the database.
    static constexpr int BusyWaitMilliseconds = 2000;

    // The usual place: "games.sqlite3" in the user's data folder; empty where there is none.
    static std::string userDatabase();

    // What a change is dated by: milliseconds since 1970 in UTC.
    using Clock = std::function<std::int64_t()>;

    explicit GameRecord(std::string path, Clock clock = millisecondsNow);
    GameRecord(const GameRecord&) = delete;
    GameRecord& operator=(const GameRecord&) = delete;
    ~GameRecord();

    const std::string& path() const { return path_; }
    // Whether `path` names the record's database or a file SQLite keeps beside it, by whatever
    // name: read or written outside SQLite, it would lose the program's locks on the record, or
    // the record itself.
    bool isOneOfItsFiles(const std::string& path) const;
    // Called after each change the record committed (a game added, removed or given a note, a
    // deck's groups kept), for what follows the record: its copies.
    void setChangeListener(std::function<void()> listener) {
        changeListener_ = std::move(listener);
    }
    // From now on the record's statements stop, their change undone, once `*flag` is true: work
    // in the background that the player cancels (record::WorkProgress). nullptr: never.
    void stopWhen(const std::atomic<bool>* flag);
    // Where an earlier opening put a database it could not use, if it did: the one message
    // names it and the new one. Cleared by reading it.
    std::optional<std::string> takeMovedAside();

    // Every read between its making and its end sees the record as it stood at one moment,
    // whatever another program writes meanwhile. Moments may nest: the outermost one counts.
    class ReadMoment {
    public:
        explicit ReadMoment(GameRecord& record);
        ReadMoment(const ReadMoment&) = delete;
        ReadMoment& operator=(const ReadMoment&) = delete;
        ~ReadMoment();

    private:
        GameRecord& record_;
    };

    // Raise RecordError when the database cannot be opened or written; nothing is half done.
    // A note, an opponent or who went first given and a game removed or added back are kept as
    // changes with their time, which reach the player's other computers (RecordFolder): the
    // latest change of each wins.
    // Adds the game under its identity and returns it; a game the record holds already is not
    // added again. Its groups are refused as keepDeckGroups refuses them.
    std::string add(const PlayedGame& game);
    // Adds each game as add does, all in one transaction, and returns how many the record did
    // not hold yet. A game the record holds stays as it is; its version, where the record knows
    // it by its digest alone, learns its list from it.
    std::size_t addGames(const std::vector<PlayedGame>& games);
    // True when the game was there.
    bool remove(const std::string& game);
    // Removes a game and gives it back whole, so that adding it again undoes the removal;
    // nothing when the record no longer holds it.
    std::optional<PlayedGame> take(const std::string& game);
    void setNote(const std::string& game, const std::string& note);
    // The opponent's deck kind in the player's words (empty: not said), and who went first.
    void setOpponent(const std::string& game, const std::string& opponent);
    void setWentFirst(const std::string& game, WentFirst wentFirst);
    // The record takes the whole content of an earlier copy of itself (a backup), in one step;
    // a copy that is no record this Zorvel can read, or a damaged one, is refused and the record
    // stays as it was.
    void replaceContentWith(const std::string& copy);
    // Raises RecordError, naming the file, where a copy is no record this Zorvel can take: no
    // database, a damaged one, one of a newer Zorvel or of another program (a table or column of
    // its schema missing), one not as Zorvel makes it (checkOutsideSchema, checkOutsideTexts) or
    // that asks more work to read than its size can need.
    static void checkCopy(const std::string& copy);

    // The groups kept for a deck by its name, by number; none for a deck the record does not
    // know. Keeping a deck's groups replaces the ones it had (none: it has no more). A group as
    // every deck begins with it ("Group 2", a need of 1, no cards) is not kept, so it is not
    // given back either: whoever shows the groups fills in the numbers missing. A number outside
    // 1 to CardGroups::Count, a need below 0, a deadline outside 0 to 10 or a number given twice is
    // refused whole.
    std::vector<CardGroup> deckGroups(const std::string& deckName);
    void keepDeckGroups(const std::string& deckName, const std::vector<CardGroup>& groups);

    // Which of a deck's versions count in its figures, as the player keeps it with the deck by
    // its name: all of them for a deck the record keeps no choice for. Keeping all versions, or
    // the versions chosen with none chosen, forgets the choice.
    VersionsCounted versionsCounted(const std::string& deckName);
    void keepVersionsCounted(const std::string& deckName, const VersionsCounted& counted);

    // Every game the record holds.
    std::int64_t gameCount();
    // The decks with games in the period, each with the games in it.
    std::vector<DeckSummary> decks(Since since = std::nullopt);
    // The games and wins of one deck.
    Tally deckTally(const std::string& deckName);
    // The versions of a deck in the order first played, each compared with the one before it
    // and its games in the period counted (none: its tally is empty).
    std::vector<VersionSummary> versions(const std::string& deckName, Since since = std::nullopt);
    // The games of a deck (or of one version) in the period, newest first.
    std::vector<GameSummary> games(const std::string& deckName,
                                   const std::optional<std::string>& version = std::nullopt,
                                   Since since = std::nullopt);
    // The games of every deck in the period, newest first, without the cards drawn or the
    // groups: what they tell of the opponents met.
    std::vector<GameSummary> gamesOfEveryDeck(Since since = std::nullopt);
    // Every game the record holds, the oldest first (in the order recorded where two ended in
    // one second), each with its fields and its cards drawn and the computer it was played on by
    // name (empty for this one); without lists, cards left or groups: what an export writes.
    std::vector<PlayedGame> everyGame();
    // What each card of the deck (or version) does for it.
    std::vector<CardEffect> cards(const std::string& deckName,
                                  const std::optional<std::string>& version = std::nullopt);
    // What each group of the deck does for it over the games of the deck (or version).
    std::vector<GroupEffect> groups(const std::string& deckName,
                                    const std::optional<std::string>& version = std::nullopt);

private:
    // The folder's copies are read into the record and published from it in SQL of their own.
    friend class RecordFolder;

    Database& database();
    void open();
    // The file is no database or a damaged one: it goes aside with its journal under one dated
    // name, and a new record begins.
    void moveAside();
    bool removeWithin(Database& db, const std::string& game);
    // Gives a game's field (one with a kind of change) its new text, kept as a change; `what`
    // names it for the player where it cannot be kept.
    void change(const std::string& game, const GameField& field, const std::string& text,
                const std::string& what);
    void changed();

    std::string path_;
    std::unique_ptr<Database> database_;
    std::optional<std::string> movedAside_;
    int readMoments_ = 0;
    std::function<void()> changeListener_;
    Clock clock_;
    const std::atomic<bool>* stop_ = nullptr;
};

} // namespace zorvel::record
