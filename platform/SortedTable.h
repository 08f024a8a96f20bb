#pragma once

#include <QAction>
#include <QHeaderView>
#include <QKeySequence>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTableWidget>

#include <functional>
#include <optional>

namespace zorvel::platform {

// A table of the system's look whose every column sorts: by a click on its heading, or from the
// table's menu (a click of the right button, the menu key or Shift+F10); the same column again
// turns the order round. Until then the rows stand in the order they were put in. Rows are
// chosen whole; Tab goes on to the next control, the arrows move within the table. Columns are
// as wide as their texts, the last one takes the spare width.
QTableWidget* sortedTable(QWidget* parent, const char* objectName, const QString& accessibleName,
                          const QStringList& headings);

// A command of the table's rows at the head of its menu, run by its keys while the table has
// the keyboard, which the menu shows beside it.
QAction* addTableCommand(QTableWidget* table, const QString& text, const QList<QKeySequence>& keys,
                         std::function<void()> run);
// A long column that stands before the last one: as wide as its texts, up to `characters`, and
// then as wide as the player drags it. After the rows are put in.
void fitLongColumn(QTableWidget* table, int column, int characters);

// A cell of text, sorted by its text; its tooltip holds the whole text, which a narrow column
// cuts.
QTableWidgetItem* textCell(const QString& value);
// A cell sorted by a value of its own where its text would sort wrongly ("9 %" after "10 %",
// "Version 10" before "Version 2"). A cell without one sorts before every cell with one.
void sortBy(QTableWidgetItem* cell, double value);
// A cell of text sorted by a key of its own (a name by its letters folded and its blanks
// trimmed).
void sortBy(QTableWidgetItem* cell, const QString& key);
// A cell that stays after the others of its column whichever way the column sorts (the games
// with nothing named).
void keepLast(QTableWidgetItem* cell);
// A figure: right-aligned and sorted by its value; an empty cell where there is no value.
QTableWidgetItem* figureCell(const QString& value, std::optional<double> sortValue);
void setRow(QTableWidget* table, int row, const QList<QTableWidgetItem*>& items);

// While rows are put in, they stay where they are put, and no column is sized to its contents
// at each cell (a shown table would measure every row at every cell put in); then the columns
// are sized once and the table sorts them as the player chose.
class TableFilling {
public:
    explicit TableFilling(QTableWidget* table);
    TableFilling(const TableFilling&) = delete;
    TableFilling& operator=(const TableFilling&) = delete;
    ~TableFilling();

private:
    QTableWidget* table_;
    QList<QHeaderView::ResizeMode> modes_;
};

} // namespace zorvel::platform
