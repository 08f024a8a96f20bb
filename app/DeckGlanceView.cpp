#include "app/DeckGlanceView.h"

#include "cardstat/Odds.h"
#include "platform/PlainToolTip.h"
#include "platform/Windows1252.h"

#include <QHeaderView>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

#include <algorithm>

namespace zorvel {
namespace {

constexpr int CardsColumn = 1;
// The share of the largest group, drawn as a bar behind the count.
constexpr int BarRole = Qt::UserRole;

class BarDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const QVariant share = index.data(BarRole);
        if (share.isValid()) {
            QRectF bar = QRectF(option.rect).adjusted(1, 2, -1, -2);
            bar.setWidth(bar.width() * share.toDouble());
            QColor colour = option.palette.color(QPalette::Highlight);
            colour.setAlpha(110);
            painter->fillRect(bar, colour);
        }
        QStyledItemDelegate::paint(painter, option, index);
    }
};

QString percentText(std::int64_t tenths) {
    return platform::fromAnsi(tenthsText(tenths)) + "%";
}

QTableWidgetItem* cell(const QString& text, bool number) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    if (number)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

} // namespace

DeckGlanceView::DeckGlanceView(QColor background, std::array<QColor, 4> groupColours,
                               QWidget* parent)
    : QTableWidget(0, 6, parent), groupColours_(groupColours) {
    setObjectName("DeckGlance");
    setAccessibleName("Deck at a glance");
    setHorizontalHeaderLabels({"Group", "Cards", "Next turn", "2 turns", "3 turns", "5 turns"});
    QPalette colours = palette();
    colours.setColor(QPalette::Base, background);
    setPalette(colours);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setShowGrid(false);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    horizontalHeader()->setMinimumSectionSize(10);
    setItemDelegateForColumn(CardsColumn, new BarDelegate(this));
    // Its rows' tips are what the list says about them, as the deck list's odds are: they show
    // whether or not the window is active, with or without pop-up help.
    setProperty("rowTips", true);
}

void DeckGlanceView::showGlance(const DeckGlance& glance, std::int32_t cardsLeft, bool overTurns) {
    // A group's bar and chances, a figure of its own, or a notice across the table.
    struct Line {
        QString group;
        const GlanceRow* row = nullptr;
        QString figure;
        // A group of the player's (1 to 4), all of them (0), or none.
        int groupNumber = -1;
        QString tip;
        // A group's ", met" or cards drawn, for the information line.
        QString state;
    };
    std::vector<Line> lines;
    // The groups' rows as the glance's other rows, their label saying the need.
    std::vector<GlanceRow> groupRows;
    groupRows.reserve(glance.groups.size() + 2);
    std::vector<const GroupGlance*> groups;
    for (const GroupGlance& group : glance.groups)
        groups.push_back(&group);
    for (const auto* together : {&glance.allGroups, &glance.anyGroup})
        if (*together)
            groups.push_back(&**together);
    if (glance.types.empty())
        lines.push_back(
            {"Types and costs come from the statistics file.", nullptr, {}, -1, {}, {}});
    for (const auto* rows : {&glance.types, &glance.costs})
        for (const GlanceRow& row : *rows)
            lines.push_back({QString::fromLatin1(row.group), &row, {}, -1, {}, {}});
    if (const auto average = glance.averageCostTenths)
        lines.push_back({"Average cost", nullptr, percentText(*average).chopped(1), -1, {}, {}});
    if (!groups.empty())
        lines.push_back({"Groups", nullptr, {}, -1, {}, {}});
    for (const GroupGlance* group : groups) {
        GlanceRow row{{}, group->cards, {}};
        for (std::size_t turn = 0; turn < GlanceRow::Turns.size(); ++turn)
            row.chances[turn] = group->chanceWithin(GlanceRow::Turns[turn]);
        groupRows.push_back(row);
        const QString name = platform::fromAnsi(group->name);
        const GroupPlan& plan = group->plan;
        const QString label =
            group->number == 0
                ? name
                : name + " (" +
                      platform::fromAnsi(planText(plan.condition, plan.count, plan.deadline)) + ")";
        const bool byDeadlines =
            std::any_of(glance.groups.begin(), glance.groups.end(),
                        [](const GroupGlance& each) { return each.plan.deadline > 0; });
        QStringList odds;
        for (std::size_t turn = 0; turn < GlanceRow::Turns.size(); ++turn)
            odds << (turn == 0 ? "Next turn "
                               : QString::number(GlanceRow::Turns[turn]) + " turns ") +
                        percentText(row.chances[turn]);
        const QString state = group->met         ? ", met"
                              : group->drawn > 0 ? ", " + QString::number(group->drawn) + " drawn"
                                                 : QString();
        const QString tip =
            group->number == 0
                ? label + (group->met ? ": met" : "") +
                      (byDeadlines ? ", each group by its own deadline" : "") + "\n" +
                      odds.join(" \u00B7 ")
                : label + ": " + QString::number(group->cards) + " left" + state + "\n" +
                      platform::fromAnsi(oddsOverTheNextTurns(group->plan, cardsLeft)) + "\n" +
                      platform::fromAnsi(copiesNeededText(group->plan, cardsLeft));
        lines.push_back({label, &groupRows.back(), {}, group->number, tip, state});
    }
    std::int32_t largest = 1;
    for (const Line& line : lines)
        if (line.row)
            largest = std::max(largest, line.row->cards);

    const int current = std::max(0, currentRow());
    lines_.clear();
    for (const Line& line : lines)
        lines_ << (line.row ? line.group + ": " + QString::number(line.row->cards) + " left" +
                                  line.state + ". Next turn: " + percentText(line.row->chances[0])
                   : line.figure.isEmpty() ? line.group
                                           : line.group + ": " + line.figure);
    clearSpans();
    setRowCount(static_cast<int>(lines.size()));
    for (int row = 0; row < rowCount(); ++row) {
        const Line& line = lines[std::size_t(row)];
        setItem(row, 0, cell(line.group, false));
        if (!line.row && line.figure.isEmpty()) {
            setSpan(row, 0, 1, columnCount());
            continue;
        }
        const QString tip =
            line.groupNumber >= 0 ? line.tip
            : line.row ? line.group + ": " + QString::number(line.row->cards) + " left\n" +
                             platform::fromAnsi(oddsOverTheNextTurns(line.row->cards, cardsLeft))
                       : QString();
        QTableWidgetItem* cards =
            cell(line.row ? QString::number(line.row->cards) : line.figure, true);
        if (line.row)
            cards->setData(BarRole, double(line.row->cards) / largest);
        setItem(row, CardsColumn, cards);
        for (std::size_t turn = 0; turn < GlanceRow::Turns.size(); ++turn)
            setItem(row, CardsColumn + 1 + int(turn),
                    cell(line.row ? percentText(line.row->chances[turn]) : QString(), true));
        for (int column = 0; column < columnCount(); ++column)
            item(row, column)->setToolTip(platform::plainToolTip(tip));
        if (line.groupNumber > 0)
            item(row, 0)->setForeground(groupColours_[std::size_t(line.groupNumber - 1)]);
    }
    for (int column = CardsColumn + 2; column < columnCount(); ++column)
        setColumnHidden(column, !overTurns);
    // The keyboard's row stays; only the player's moves tell the window of a row.
    const QSignalBlocker quiet(this);
    if (rowCount() > 0)
        setCurrentCell(std::min(current, rowCount() - 1), 0);
}

QString DeckGlanceView::lineAt(int row) const {
    return row >= 0 && row < lines_.size() ? lines_[row] : QString();
}

} // namespace zorvel
