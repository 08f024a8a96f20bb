#pragma once

#include "deck/AutoDraw.h"
#include "record/RecordView.h"

#include <QColor>
#include <QString>
#include <QTableWidget>
#include <QWidget>

#include <optional>
#include <string>
#include <vector>

namespace zorvel {

// The Games window's tables, each a class of its own over its table: its columns named by its
// enum, the long ones last, where the spare width goes; its headings and each row's cells built
// from them; and what it shows of the record read at one moment (record::RecordView). A new
// table is a class of its own beside them, on the cells of app/RecordCells.

enum DeckColumn { DeckName, DeckGames, DeckWon, DeckLost, DeckRate, DeckInterval, DeckLastPlayed };
enum VersionColumn {
    VersionName,
    VersionGames,
    VersionWon,
    VersionLost,
    VersionRate,
    VersionInterval,
    VersionFirstPlayed,
    VersionAdded,
    VersionRemoved
};
enum CardColumn {
    CardName,
    CardDrawnIn,
    CardRateDrawn,
    CardRateNotDrawn,
    CardDifference,
    CardInterval
};
enum GameColumn {
    GameEnded,
    GameResult,
    GameOpponent,
    GameWentFirst,
    GameVersion,
    GameComputer,
    GameNote,
    GameCardsDrawn
};

// "Version 2": versions are numbered in the order first played.
QString versionName(const record::RecordView& view, const std::string& digest);

// The decks with their results in the period; a deck chosen here is the one the rest show.
class DecksTable {
public:
    DecksTable() = default;
    explicit DecksTable(QWidget* parent);
    QTableWidget* table() const { return table_; }
    void show(const record::RecordView& view, const QColor& greyed);
    // The deck as the record names it.
    std::optional<std::string> chosen() const;
    // The decks chosen together (Ctrl+click, Shift and an arrow), in the table's order.
    std::vector<std::string> chosenTogether() const;

private:
    QTableWidget* table_ = nullptr;
};

// The chosen deck's versions with games in the period, after a row for those that count.
class VersionsTable {
public:
    VersionsTable() = default;
    explicit VersionsTable(QWidget* parent);
    QTableWidget* table() const { return table_; }
    void show(const record::RecordView& view, const QColor& greyed);
    // The version's digest; nothing for the versions that count.
    std::optional<std::string> chosen() const;
    // The versions chosen together, by digest, in the table's order.
    std::vector<std::string> chosenTogether() const;

private:
    QTableWidget* table_ = nullptr;
};

// What each card and group does for the chosen deck: its groups first, the plan for the deck
// before its single cards.
class CardsTable {
public:
    CardsTable() = default;
    explicit CardsTable(QWidget* parent);
    QTableWidget* table() const { return table_; }
    void show(const record::RecordView& view, const QColor& greyed);

private:
    QTableWidget* table_ = nullptr;
};

class OpponentEditing;

// The chosen version's games (or the deck's), newest first, with their opponents, who went first
// and their notes, which the player edits in place.
class GamesTable {
public:
    GamesTable() = default;
    explicit GamesTable(QWidget* parent);
    QTableWidget* table() const { return table_; }
    // `thisComputer` names the games played here; `isStartCard` puts the cards drawn during
    // play before the start-of-game cards.
    void show(const record::RecordView& view, const QString& thisComputer,
              const StartCardRule& isStartCard);
    // The identity in the record of the game at `row`.
    std::string gameId(int row) const;
    // The row of the game of that identity; below 0 where it is not shown.
    int rowOf(const std::string& gameId) const;
    // Who went first in the game at `row`, as its cell says.
    record::WentFirst wentFirst(int row) const;

private:
    QTableWidget* table_ = nullptr;
    OpponentEditing* opponents_ = nullptr;
};

} // namespace zorvel
