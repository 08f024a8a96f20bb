/*
 * Turns the record's figures into texts and table cells, and keeps a player's choice of rows while
 * a table is filled again. Cells that show figures or opponents get a sort key apart from their
 * text; putTally fills a tally's columns and leaves the last two to putRate. For a refill,
 * choiceOf is called before the old rows go and chooseAgain once the new ones stand; both know a
 * row by the IdentityRole data of its first cell, not by its number.
 */
#include "app/RecordCells.h"

#include "platform/SortedTable.h"
#include "record/Matchups.h"

#include <QDateTime>
#include <QHeaderView>
#include <QItemSelection>
#include <QObject>
#include <QStringList>
#include <QStyle>

#include <algorithm>
#include <cmath>

namespace zorvel {

QString utf8Text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// Halves round away from zero: 0.625 shows as 63 %.
QString percent(double rate) {
    return QString::number(std::lround(rate * 100)) + " %";
}

// The sign is chosen after rounding, so 0.004 shows as a plain 0 %, while 0.3 gives +30 %; a
// negative number brings its own minus.
QString signedPercent(double difference) {
    const long points = std::lround(difference * 100);
    return (points > 0 ? "+" : "") + QString::number(points) + " %";
}

QString rateRange(const record::Interval& range) {
    return QString::number(std::lround(range.low * 100)) + QChar(0x2013) +
           QString::number(std::lround(range.high * 100)) + " %";
}

QString interval(const record::Tally& tally) {
    return tally.games == 0 ? QString() : rateRange(tally.interval());
}

QString signedRange(const record::Interval& range) {
    return QObject::tr("%1 to %2").arg(signedPercent(range.low), signedPercent(range.high));
}

// The seconds count from 1970 in UTC; the text is in the computer's own time zone.
QString whenPlayed(std::int64_t seconds) {
    return QDateTime::fromSecsSinceEpoch(seconds).toLocalTime().toString("yyyy-MM-dd HH:mm");
}

QString joined(const std::vector<std::string>& names) {
    QStringList list;
    for (const std::string& name : names)
        list << utf8Text(name);
    return list.join(QStringLiteral(", "));
}

QTableWidgetItem* opponentCell(const std::string& opponent, const QString& shown) {
    QTableWidgetItem* cell = platform::textCell(shown);
    const std::string kind = record::opponentKind(opponent);
    platform::sortBy(cell, utf8Text(kind));
    if (kind.empty())
        platform::keepLast(cell);
    return cell;
}

// The caller works out `value` in either case; `present` only decides whether it counts.
std::optional<double> figureIf(bool present, double value) {
    return present ? std::optional(value) : std::nullopt;
}

void greyIf(bool uncertain, QTableWidgetItem* figure, const QColor& greyed, const QString& why) {
    if (!uncertain)
        return;
    figure->setForeground(greyed);
    figure->setToolTip(why);
    // Heard by a screen reader, which does not see the grey.
    figure->setData(Qt::AccessibleDescriptionRole, why);
}

// The row must already reach both columns, as entries are replaced, not appended. Without games
// neither cell gets a figure to sort by; otherwise the range sorts by its lower end.
void putRate(QList<QTableWidgetItem*>& row, int rate, int range, const record::Tally& tally,
             const QColor& greyed) {
    row[rate] =
        platform::figureCell(percent(tally.rate()), figureIf(tally.games > 0, tally.rate()));
    row[range] =
        platform::figureCell(interval(tally), figureIf(tally.games > 0, tally.interval().low));
    const QString tooFew =
        QObject::tr("Fewer than %1 games: too few to mean much").arg(record::CardEffect::FewGames);
    for (const int column : {rate, range})
        greyIf(tally.games < record::CardEffect::FewGames, row[column], greyed, tooFew);
}

// The enum's values are offsets from `first`: with 2, the games go to column 2, the rate to 5 and
// its interval to 6.
void putTally(QList<QTableWidgetItem*>& row, int first, const record::Tally& tally,
              const QColor& greyed) {
    row[first + TallyGames] = platform::figureCell(QString::number(tally.games), tally.games);
    row[first + TallyWon] = platform::figureCell(QString::number(tally.won), tally.won);
    row[first + TallyLost] = platform::figureCell(QString::number(tally.lost()), tally.lost());
    putRate(row, first + TallyRate, first + TallyInterval, tally, greyed);
}

QTableWidget* headedTable(QWidget* parent, const char* objectName, const QString& accessibleName,
                          const QList<Heading>& headings) {
    QStringList texts;
    for (const Heading& heading : headings)
        texts << heading.text;
    QTableWidget* table = platform::sortedTable(parent, objectName, accessibleName, texts);
    for (int column = 0; column < headings.size(); ++column)
        if (!headings[column].tip.isEmpty())
            table->horizontalHeaderItem(column)->setToolTip(headings[column].tip);
    return table;
}

// The frame counts twice, for the top and the bottom edge.
int headingsAndRowHeight(const QTableWidget* table, bool aboveScrollBar) {
    return table->horizontalHeader()->sizeHint().height() +
           table->verticalHeader()->defaultSectionSize() + 2 * table->frameWidth() +
           (aboveScrollBar ? table->style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0);
}

// A row out of range, such as -1, changes nothing.
void selectRow(QTableWidget* table, int row) {
    // Alone, whatever keys the player holds as the rows come: a table of several choices would
    // read a Ctrl held as a row to add or take away.
    if (row >= 0 && row < table->rowCount())
        table->setCurrentCell(row, 0,
                              QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Qt does not promise the selected rows in the table's order, so they are sorted; chooseAgain
// relies on that when it compares them with its own rising list.
std::vector<int> rowsChosen(const QTableWidget* table) {
    std::vector<int> rows;
    for (const QModelIndex& index : table->selectionModel()->selectedRows())
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

// With rows 2 and 5 chosen, a current row 4 gives 2 and a current row 5 gives 5. With nothing
// chosen and no current row the result is -1.
int followedRow(const QTableWidget* table) {
    const int current = table->currentRow();
    const std::vector<int> rows = rowsChosen(table);
    if (rows.empty() || std::find(rows.begin(), rows.end(), current) != rows.end())
        return current;
    return rows.front();
}

namespace {

QByteArray identityAt(const QTableWidget* table, int row) {
    const QTableWidgetItem* item = table->item(row, 0);
    return item ? item->data(IdentityRole).toByteArray() : QByteArray();
}

} // namespace

TableChoice choiceOf(const QTableWidget* table) {
    TableChoice choice;
    for (const int row : rowsChosen(table))
        choice.chosen << identityAt(table, row);
    // With no current row the name stays unset, which equals no row's identity in chooseAgain, not
    // even an empty one.
    if (table->currentRow() >= 0)
        choice.current = identityAt(table, table->currentRow());
    return choice;
}

void chooseAgain(QTableWidget* table, const TableChoice& choice, int row) {
    std::vector<int> rows;
    int current = -1;
    for (int at = 0; at < table->rowCount(); ++at) {
        const QByteArray identity = identityAt(table, at);
        if (choice.chosen.contains(identity))
            rows.push_back(at);
        if (identity == choice.current)
            current = at;
    }
    if (rows.empty()) {
        selectRow(table, row);
        return;
    }
    // The row that was current is gone, or there was none: the first chosen row takes its place.
    if (current < 0)
        current = rows.front();
    if (rowsChosen(table) == rows && table->currentRow() == current)
        return;
    QItemSelection selection;
    for (const int at : rows)
        selection.select(table->model()->index(at, 0), table->model()->index(at, 0));
    // The current row moves first, with NoUpdate so that the selection stays as it is; the chosen
    // rows then replace the old selection in one step. One cell for each row is enough, as the
    // Rows flag widens it to the whole row.
    table->selectionModel()->setCurrentIndex(table->model()->index(current, 0),
                                             QItemSelectionModel::NoUpdate);
    table->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect |
                                                   QItemSelectionModel::Rows);
}

} // namespace zorvel
