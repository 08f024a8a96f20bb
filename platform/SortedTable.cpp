/*
 * Builds tables that sort by a clicked heading or a menu entry, and the cells that carry their
 * sort keys. sortedTable sets up the widget and a menu named after it; addTableCommand finds that
 * menu again by the name, so the table's object name has to stay as it was. textCell makes a
 * SortedItem, on which sortBy and keepLast store data that its comparison reads when the table
 * sorts. To fill a table, make a TableFilling, put cells into existing rows with setRow, and let
 * the guard's end size and sort them.
 */
#include "platform/SortedTable.h"

#include "platform/PlainToolTip.h"
#include "platform/WidgetKeys.h"

#include <QHeaderView>
#include <QMenu>

#include <algorithm>
#include <utility>

namespace zorvel::platform {
namespace {

constexpr int SortRole = Qt::UserRole + 1;
// Far from the roles the tables keep of their own.
constexpr int LastRole = Qt::UserRole + 64;

class SortedItem : public QTableWidgetItem {
public:
    using QTableWidgetItem::QTableWidgetItem;
    bool operator<(const QTableWidgetItem& other) const override {
        // A cell kept last is the greatest sorted up and the least sorted down.
        if (const bool last = data(LastRole).toBool(); last != other.data(LastRole).toBool())
            return last ==
                   (tableWidget() &&
                    tableWidget()->horizontalHeader()->sortIndicatorOrder() == Qt::DescendingOrder);
        // Reached when both cells are kept last or neither is, so cells kept last still sort among
        // themselves by key.
        const QVariant mine = data(SortRole);
        const QVariant theirs = other.data(SortRole);
        if (mine.typeId() == QMetaType::QString && theirs.typeId() == QMetaType::QString)
            return mine.toString() < theirs.toString();
        // A text key against a number is compared as a number too, and text that is no number
        // counts as 0, so a column should keep to one kind of key.
        if (mine.isValid() && theirs.isValid())
            return mine.toDouble() < theirs.toDouble();
        // Just one cell has a key: the one without is the lesser. With no key on either side, the
        // shown text decides below.
        if (mine.isValid() != theirs.isValid())
            return theirs.isValid();
        return QTableWidgetItem::operator<(other);
    }
};

void sortByEveryColumn(QTableWidget* table) {
    QHeaderView* header = table->horizontalHeader();
    // Before sorting is switched on, which sorts at once by the indicator's column: with -1 there
    // is none, and the rows keep the order they were put in.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    header->setSectionsClickable(true);
    table->setSortingEnabled(true);
    auto* menu = new QMenu(table);
    menu->setObjectName(table->objectName() + "Menu");
    for (int column = 0; column < table->columnCount(); ++column) {
        QAction* sort = menu->addAction(
            QObject::tr("Sort by %1").arg(table->horizontalHeaderItem(column)->text()));
        // The header's indicator is the only record of the order, so clicks on headings and menu
        // choices share it. Choosing column 2 three times running gives ascending, descending,
        // ascending.
        QObject::connect(sort, &QAction::triggered, table, [table, header, column] {
            const bool again = header->sortIndicatorSection() == column &&
                               header->sortIndicatorOrder() == Qt::AscendingOrder;
            table->sortByColumn(column, again ? Qt::DescendingOrder : Qt::AscendingOrder);
        });
    }
    table->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(table, &QWidget::customContextMenuRequested, menu,
                     [table, menu](QPoint at) { menu->exec(table->viewport()->mapToGlobal(at)); });
    addWidgetKeys(table, {QKeySequence(Qt::Key_Menu), QKeySequence(Qt::SHIFT | Qt::Key_F10)},
                  [table, menu] {
                      // The menu opens at the middle of the current cell; with no current cell the
                      // rectangle is invalid, and the viewport's top left corner serves instead.
                      const QRect current = table->visualRect(table->currentIndex());
                      menu->exec(table->viewport()->mapToGlobal(current.isValid() ? current.center()
                                                                                  : QPoint(0, 0)));
                  });
}

} // namespace

QTableWidget* sortedTable(QWidget* parent, const char* objectName, const QString& accessibleName,
                          const QStringList& headings) {
    auto* table = new QTableWidget(0, static_cast<int>(headings.size()), parent);
    table->setObjectName(objectName);
    table->setAccessibleName(accessibleName);
    table->setHorizontalHeaderLabels(headings);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab goes on to the next control, as in every dialog; the arrows move within the table.
    table->setTabKeyNavigation(false);
    table->setWordWrap(false);
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    table->horizontalHeader()->setStretchLastSection(true);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Needs the object name and the headings set above: the menu takes its name from the one and
    // reads its entries from the others.
    sortByEveryColumn(table);
    return table;
}

QAction* addTableCommand(QTableWidget* table, const QString& text, const QList<QKeySequence>& keys,
                         std::function<void()> run) {
    auto* command = new QAction(text, table);
    command->setShortcuts(keys);
    command->setShortcutContext(Qt::WidgetShortcut);
    // The shortcut works only once the action belongs to the widget whose focus it depends on;
    // being in the menu alone would not tie it to the table.
    table->addAction(command);
    QObject::connect(command, &QAction::triggered, table, [run = std::move(run)] { run(); });
    // The commands first, in the order added, then a line, then the sorting.
    auto* menu = table->findChild<QMenu*>(table->objectName() + "Menu");
    // A copy of the list, taken before anything is inserted, so items.value(0) below stays the
    // first sorting entry. The first command goes before it and the line between the two; later
    // commands find that line and go just above it.
    const QList<QAction*> items = menu->actions();
    const auto line = std::find_if(items.begin(), items.end(),
                                   [](const QAction* item) { return item->isSeparator(); });
    if (line != items.end()) {
        menu->insertAction(*line, command);
    } else {
        menu->insertAction(items.value(0), command);
        menu->insertSeparator(items.value(0));
    }
    return command;
}

void fitLongColumn(QTableWidget* table, int column, int characters) {
    QHeaderView* header = table->horizontalHeader();
    // First of all, since a column in ResizeToContents mode would not keep a width set by hand.
    // With an average letter of 7 pixels and 40 characters the limit is 280: a column measuring
    // 350 is cut to 280, one of 200 stays.
    header->setSectionResizeMode(column, QHeaderView::Interactive);
    table->resizeColumnToContents(column);
    table->setColumnWidth(column, std::min(table->columnWidth(column),
                                           table->fontMetrics().averageCharWidth() * characters));
}

TableFilling::TableFilling(QTableWidget* table) : table_(table) {
    // With sorting on, a cell put into the sorted column could move its row, and the row's
    // remaining cells would land in another one.
    table_->setSortingEnabled(false);
    QHeaderView* header = table_->horizontalHeader();
    for (int column = 0; column < header->count(); ++column) {
        modes_.push_back(header->sectionResizeMode(column));
        if (modes_.back() == QHeaderView::ResizeToContents)
            header->setSectionResizeMode(column, QHeaderView::Fixed);
    }
}

TableFilling::~TableFilling() {
    // A column given a mode of its own while the rows went in keeps it.
    QHeaderView* header = table_->horizontalHeader();
    // Only columns that the constructor switched to Fixed, and that still are, go back to sizing
    // by contents. The second bound covers columns removed in the meantime.
    for (int column = 0; column < modes_.size() && column < header->count(); ++column)
        if (modes_[column] == QHeaderView::ResizeToContents &&
            header->sectionResizeMode(column) == QHeaderView::Fixed)
            header->setSectionResizeMode(column, modes_[column]);
    // Switching sorting on sorts at once by the header's current column and order, so this comes
    // after all the rows are in.
    table_->setSortingEnabled(true);
}

QTableWidgetItem* textCell(const QString& value) {
    auto* item = new SortedItem(value);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    // The whole text, which the column may cut: names and notes from files and players.
    if (!value.isEmpty())
        item->setToolTip(plainToolTip(value));
    return item;
}

void sortBy(QTableWidgetItem* cell, double value) {
    cell->setData(SortRole, value);
}

void sortBy(QTableWidgetItem* cell, const QString& key) {
    cell->setData(SortRole, key);
}

void keepLast(QTableWidgetItem* cell) {
    // The comparison looks at this mark before any sort key, so a key set on the same cell cannot
    // move it among unmarked ones.
    cell->setData(LastRole, true);
}

QTableWidgetItem* figureCell(const QString& value, std::optional<double> sortValue) {
    // Without a sort value the given text is dropped as well, and the cell gets no key, which
    // places it before the figures when sorted up.
    QTableWidgetItem* item = textCell(sortValue ? value : QString());
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (sortValue)
        sortBy(item, *sortValue);
    return item;
}

void setRow(QTableWidget* table, int row, const QList<QTableWidgetItem*>& items) {
    // The table takes ownership of each item and deletes the one it replaces. The row must already
    // exist, as setItem adds none.
    for (int column = 0; column < items.size(); ++column)
        table->setItem(row, column, items[column]);
}

} // namespace zorvel::platform
