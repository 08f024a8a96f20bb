#pragma once

#include "record/RecordStatistics.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QTableWidget>
#include <QTableWidgetItem>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zorvel {

// The record's figures as the cells of the Games window's tables show them, and what builds a
// table from its columns' enum; each table is a class of its own (GamesTables).

// The Games window's words, in the one translation context its tables' helpers share.
inline QString tr(const char* text) {
    return QObject::tr(text);
}

QString utf8Text(const std::string& utf8);
QString percent(double rate);
QString signedPercent(double difference);
// "40–72 %": where a rate lies.
QString rateRange(const record::Interval& range);
// A tally's 95 % interval as rateRange gives it; empty without games.
QString interval(const record::Tally& tally);
QString whenPlayed(std::int64_t seconds);
QString joined(const std::vector<std::string>& names);
// "-8 % to +30 %": where a difference of two rates lies.
QString signedRange(const record::Interval& range);
// A figure where there is one.
std::optional<double> figureIf(bool present, double value);
// A figure greyed, saying why, where it means little.
void greyIf(bool uncertain, QTableWidgetItem* figure, const QColor& greyed, const QString& why);

// An opponent's cell, showing `shown`: sorted as its games are grouped (record::opponentKind),
// the cell of none named after the others whichever way the column sorts.
QTableWidgetItem* opponentCell(const std::string& opponent, const QString& shown);

// A tally's columns, in a table's order from its first (games).
enum TallyColumn { TallyGames, TallyWon, TallyLost, TallyRate, TallyInterval, TallyColumnCount };
// A tally's win rate and its interval into the columns `rate` and `range` of `row`, greyed
// over too few games, as the cards' are.
void putRate(QList<QTableWidgetItem*>& row, int rate, int range, const record::Tally& tally,
             const QColor& greyed);
// A deck's or a version's games, won, lost, win rate and its interval, into `row` from the
// column `first`, its rate put as putRate puts it.
void putTally(QList<QTableWidgetItem*>& row, int first, const record::Tally& tally,
              const QColor& greyed);

// The game's identity in the record, or the version's digest, kept in the row's first cell.
constexpr int IdentityRole = Qt::UserRole;
// How wide a long column stands before the last one, in characters; its tooltips say the rest.
constexpr int LongColumnCharacters = 32;

// A column's heading, and what its tooltip explains where the heading cannot.
struct Heading {
    QString text;
    QString tip;
};
// A sorted table headed, column by column, by `headings`.
QTableWidget* headedTable(QWidget* parent, const char* objectName, const QString& accessibleName,
                          const QList<Heading>& headings);
// The headings of the columns of `Column`, 0 to `count` less one, each as `heading` names it.
template <typename Column> QList<Heading> headingsOf(int count, Heading (*heading)(Column)) {
    QList<Heading> headings;
    for (int column = 0; column < count; ++column)
        headings << heading(Column(column));
    return headings;
}
// The least height that shows `table`'s headings and a row, above its scroll bar or not.
int headingsAndRowHeight(const QTableWidget* table, bool aboveScrollBar);
void selectRow(QTableWidget* table, int row);
// The rows of `table` chosen (Ctrl+click, Shift and an arrow), in its order.
std::vector<int> rowsChosen(const QTableWidget* table);
// The row the rest of the window follows: the current one while it is chosen, else the first
// chosen (Ctrl+click took the current one out), else the current one.
int followedRow(const QTableWidget* table);

// The rows a player chose in a table whose first column names each row by its IdentityRole,
// and the current one, by name: what a table filled again chooses again.
struct TableChoice {
    QList<QByteArray> chosen;
    std::optional<QByteArray> current;
};
TableChoice choiceOf(const QTableWidget* table);
// The rows of `choice` chosen again where they still are, and the current one, leaving the
// selection (and its Shift anchor) untouched when it already is so; without them, `row` alone.
void chooseAgain(QTableWidget* table, const TableChoice& choice, int row);

} // namespace zorvel
