#include "app/DeckGlanceView.h"

#include "app/GlanceDrawing.h"

#include "cardstat/Odds.h"
#include "platform/PlainToolTip.h"
#include "platform/Windows1252.h"

#include <QHeaderView>
#include <QPainter>
#include <QSignalBlocker>
#include <QToolTip>

#include <algorithm>

namespace zorvel {

using namespace glance;

namespace {

QString percentText(std::int64_t tenths) {
    return platform::fromAnsi(tenthsText(tenths)) + "%";
}

// Rounded half up; a chance that is neither none nor certain never reads as either.
QString wholePercentText(std::int64_t tenths) {
    if (tenths > 0 && tenths < 5)
        return "<1%";
    if (tenths >= 995 && tenths < 1000)
        return ">99%";
    return QString::number((tenths + 5) / 10) + "%";
}

// The item has no owner yet; setItem gives it to the table. Leaving out the editable flag keeps it
// read-only.
QTableWidgetItem* cell(const QString& text, bool number) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    if (number)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// A group's plan in a few characters: "\u22652", "=1", "\u22641 by 3".
QString needMark(const GroupPlan& plan) {
    const QString sign = plan.condition == Condition::AtLeast   ? QString("\u2265")
                         : plan.condition == Condition::Exactly ? QString("=")
                                                                : QString("\u2264");
    return sign + QString::number(plan.count) +
           (plan.deadline > 0 ? " by " + QString::number(plan.deadline) : QString());
}

// The copies a plan needs on a line of its own; nothing for a plan met or missed.
QString copiesLine(const GroupPlan& plan, std::int32_t cardsLeft) {
    const std::string copies = copiesNeededText(plan, cardsLeft);
    return copies.empty() ? QString() : "\n" + platform::fromAnsi(copies);
}

QTableWidgetItem* figureCell(std::int64_t tenths) {
    QTableWidgetItem* item = cell(percentText(tenths), true);
    item->setData(WholeRole, wholePercentText(tenths));
    return item;
}

} // namespace

DeckGlanceView::DeckGlanceView(QColor background, std::array<QColor, 4> groupColours,
                               QWidget* parent)
    : QTableWidget(0, Columns, parent), groupColours_(groupColours),
      header_(new GlanceHeader(this)) {
    setObjectName("DeckGlance");
    setAccessibleName("Deck at a glance");
    setHorizontalHeader(header_);
    for (int column = 0; column < Columns; ++column) {
        auto* heading = new QTableWidgetItem(Headings[std::size_t(column)]);
        heading->setToolTip(HeadingTips[std::size_t(column)]);
        setHorizontalHeaderItem(column, heading);
    }
    QPalette colours = palette();
    colours.setColor(QPalette::Base, background);
    setPalette(colours);
    setFrameShape(QFrame::NoFrame);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setShowGrid(false);
    setWordWrap(false);
    // The columns are sized to the width: nothing is ever beyond it.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    header_->setSectionResizeMode(QHeaderView::Fixed);
    header_->setStretchLastSection(false);
    header_->setMinimumSectionSize(0);
    header_->setDefaultAlignment(Qt::AlignCenter);
    setItemDelegate(new GlanceDelegate(this));
    // Its rows' tips are what the list says about them, as the deck list's odds are: they show
    // whether or not the window is active, with or without pop-up help.
    setProperty("rowTips", true);
}

void DeckGlanceView::showGlance(const DeckGlance& glance, std::int32_t cardsLeft, bool overTurns) {
    // A group's bar and chances, a figure of its own, or a part's heading across the table.
    struct Line {
        QString group;
        const GlanceRow* row = nullptr;
        QString figure;
        // A group of the player's (1 to 4), all of them (0), or none.
        int groupNumber = -1;
        QString tip;
        // A group's ", met" or cards drawn, for the information line.
        QString state;
        // A group's name, and its need as a mark.
        QString name;
        QString need;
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
    // The groups first: the player's own plan stays in view above the deck's make-up.
    if (!groups.empty())
        lines.push_back({"Groups", nullptr, {}, -1, {}, {}, {}, {}});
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
                              : group->missed    ? ", missed"
                              : group->drawn > 0 ? ", " + QString::number(group->drawn) + " drawn"
                                                 : QString();
        const QString tip =
            group->number == 0
                ? label +
                      (group->met      ? ": met"
                       : group->missed ? ": missed"
                                       : "") +
                      (byDeadlines ? ", each group by its own deadline" : "") + "\n" +
                      odds.join(" \u00B7 ")
                : label + ": " + QString::number(group->cards) + " left" + state + "\n" +
                      platform::fromAnsi(oddsOverTheNextTurns(group->plan, cardsLeft)) +
                      copiesLine(group->plan, cardsLeft);
        lines.push_back({label,
                         &groupRows.back(),
                         {},
                         group->number,
                         tip,
                         state,
                         name,
                         group->number == 0 ? QString() : needMark(plan)});
    }
    if (!glance.types.empty())
        lines.push_back({"Types and costs", nullptr, {}, -1, {}, {}, {}, {}});
    for (const auto* rows : {&glance.types, &glance.costs})
        for (const GlanceRow& row : *rows)
            lines.push_back({QString::fromLatin1(row.group), &row, {}, -1, {}, {}, {}, {}});
    if (const auto average = glance.averageCostTenths)
        lines.push_back(
            {"Average cost", nullptr, percentText(*average).chopped(1), -1, {}, {}, {}, {}});
    explanation_ = glance.types.empty() ? QString("Types and costs come from the statistics file.")
                                        : QString();
    setAccessibleDescription(explanation_);
    // Each part's bars in proportion to its own largest: a group of a few cards is no sliver
    // beside the deck's largest type.
    std::int32_t largestGroup = 1;
    std::int32_t largestKind = 1;
    for (const Line& line : lines)
        if (line.row)
            (line.groupNumber >= 0 ? largestGroup : largestKind) =
                std::max(line.groupNumber >= 0 ? largestGroup : largestKind, line.row->cards);

    const int current = currentRow();
    lines_.clear();
    for (const Line& line : lines)
        lines_.push_back(
            {line.group, line.row ? ": " + QString::number(line.row->cards) + " left" + line.state +
                                        ". Next turn: " + percentText(line.row->chances[0])
                         : line.figure.isEmpty() ? QString()
                                                 : ": " + line.figure});
    clearSpans();
    setRowCount(static_cast<int>(lines.size()));
    int firstFigure = -1;
    for (int row = 0; row < rowCount(); ++row) {
        const Line& line = lines[std::size_t(row)];
        QTableWidgetItem* name = cell(line.group, false);
        setItem(row, NameColumn, name);
        if (!line.row && line.figure.isEmpty()) {
            QFont bold = font();
            bold.setBold(true);
            name->setFont(bold);
            setSpan(row, NameColumn, 1, columnCount());
            continue;
        }
        if (firstFigure < 0)
            firstFigure = row;
        if (!line.need.isEmpty()) {
            name->setData(NameRole, line.name);
            name->setData(NeedRole, line.need);
        }
        const QString tip =
            line.groupNumber >= 0 ? line.tip
            : line.row ? line.group + ": " + QString::number(line.row->cards) + " left\n" +
                             platform::fromAnsi(oddsOverTheNextTurns(line.row->cards, cardsLeft))
                       : QString();
        QTableWidgetItem* cards =
            cell(line.row ? QString::number(line.row->cards) : line.figure, true);
        if (line.row)
            cards->setData(BarRole, double(line.row->cards) /
                                        (line.groupNumber >= 0 ? largestGroup : largestKind));
        setItem(row, CardsColumn, cards);
        for (std::size_t turn = 0; turn < GlanceRow::Turns.size(); ++turn)
            setItem(row, FirstChanceColumn + int(turn),
                    line.row ? figureCell(line.row->chances[turn]) : cell(QString(), true));
        // Screen readers hear the tip as each cell's description.
        for (int column = 0; column < columnCount(); ++column) {
            item(row, column)->setToolTip(platform::plainToolTip(tip));
            item(row, column)->setData(Qt::AccessibleDescriptionRole, tip);
        }
        if (line.groupNumber > 0)
            name->setForeground(groupColours_[std::size_t(line.groupNumber - 1)]);
    }
    for (int column = FirstChanceColumn + 1; column < columnCount(); ++column)
        setColumnHidden(column, !overTurns);
    fitColumns();
    // The keyboard's row stays; only the player's moves tell the window of a row. A new glance
    // begins on its first row of figures, not on a heading.
    const QSignalBlocker quiet(this);
    if (rowCount() > 0)
        setCurrentCell(current >= 0 ? std::min(current, rowCount() - 1) : std::max(0, firstFigure),
                       0);
}

void DeckGlanceView::showRowTip(int row) {
    const QTableWidgetItem* first = item(row, 0);
    if (!first || first->toolTip().isEmpty())
        return;
    const QRect area =
        visualRect(model()->index(row, 0)) | visualRect(model()->index(row, columnCount() - 1));
    QToolTip::showText(viewport()->mapToGlobal(area.topRight()), first->toolTip(), viewport(),
                       area);
}

QString DeckGlanceView::shownText(int row, int column) const {
    const QTableWidgetItem* cell = item(row, column);
    if (!cell)
        return {};
    const QVariant whole = cell->data(WholeRole);
    if (whole.isValid() && figures_ != Figures::Full)
        return figures_ == Figures::Bare ? whole.toString().chopped(1) : whole.toString();
    const QVariant need = cell->data(NeedRole);
    if (!need.isValid())
        return cell->text();
    const QString mark = " " + need.toString();
    return fontMetrics().elidedText(cell->data(NameRole).toString(), Qt::ElideRight,
                                    std::max(0, textRoom(column) - textWidth(font(), mark))) +
           mark;
}

// What the style leaves of a name's cell for its text (its text's rectangle, within which it
// keeps a margin on each side), and a pixel more on each side for the system's rounding.
int DeckGlanceView::nameMargins() const {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.features |= QStyleOptionViewItem::HasDisplay;
    option.text = QStringLiteral("x");
    option.rect = QRect(0, 0, 1000, verticalHeader()->defaultSectionSize());
    const int textMargin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    return option.rect.width() -
           style()->subElementRect(QStyle::SE_ItemViewItemText, &option, this).width() +
           2 * textMargin + 2;
}

int DeckGlanceView::textRoom(int column) const {
    return columnWidth(column) - (column == NameColumn ? nameMargins() : 2 * FigureMargin);
}

DeckGlanceView::NamedLine DeckGlanceView::lineAt(int row) const {
    return row >= 0 && std::size_t(row) < lines_.size() ? lines_[std::size_t(row)] : NamedLine{};
}

int DeckGlanceView::figuresRow(int row, int step) const {
    for (const int direction : {step, -step})
        for (int each = row; each >= 0 && each < rowCount(); each += direction)
            if (!isHeading(each))
                return each;
    return row;
}

QRect DeckGlanceView::visualRect(const QModelIndex& index) const {
    if (index.isValid() && index.column() > 0 && isHeading(index.row()))
        return {};
    return QTableWidget::visualRect(index);
}

QModelIndex DeckGlanceView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const int column = std::max(0, currentIndex().column());
    switch (action) {
    case MoveHome:
    case MoveEnd: {
        if (rowCount() == 0)
            break;
        const int row = action == MoveHome ? figuresRow(0, 1) : figuresRow(rowCount() - 1, -1);
        return model()->index(row, isHeading(row) ? 0 : column);
    }
    case MovePageUp:
    case MovePageDown: {
        const QModelIndex moved = QTableWidget::moveCursor(action, modifiers);
        if (!moved.isValid())
            return moved;
        const int row = figuresRow(moved.row(), action == MovePageDown ? 1 : -1);
        return model()->index(row, isHeading(row) ? 0 : moved.column());
    }
    default:
        break;
    }
    return QTableWidget::moveCursor(action, modifiers);
}

void DeckGlanceView::resizeEvent(QResizeEvent* event) {
    QTableWidget::resizeEvent(event);
    fitColumns();
}

// The figures' columns as wide as their texts and headings, the count's as its widest count and
// a bar, the names the rest; the figures grow shorter while the names would be cut.
void DeckGlanceView::fitColumns() {
    const QFontMetrics metrics(font());
    const int margins = 2 * FigureMargin;
    const int gap = barGap(metrics);
    const auto widest = [&](int column, int role, bool chop) {
        int width = 0;
        for (int row = 0; row < rowCount(); ++row)
            if (const QTableWidgetItem* cell = item(row, column); cell && columnSpan(row, 0) == 1) {
                QString text = cell->data(role).toString();
                if (chop)
                    text.chop(1);
                width = std::max(width, textWidth(font(), text));
            }
        return width;
    };
    // Every type's and cost's name whole, as wide as the style would make its cell; a group's
    // name beside its need, whole or its first ten characters at least.
    int names = 0;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    for (int row = 0; row < rowCount(); ++row)
        if (const QTableWidgetItem* cell = item(row, NameColumn); cell && columnSpan(row, 0) == 1) {
            if (!cell->data(NeedRole).isValid()) {
                names = std::max(names,
                                 itemDelegate()->sizeHint(option, indexFromItem(cell)).width() + 2);
                continue;
            }
            const QString name = cell->data(NameRole).toString();
            const QString mark = " " + cell->data(NeedRole).toString();
            const QString shortest =
                name.size() > ShortestName ? name.left(ShortestName) + "\u2026" : name;
            names = std::max(names,
                             textWidth(font(), shortest) + textWidth(font(), mark) + nameMargins());
        }
    countWidth_ = widest(CardsColumn, Qt::DisplayRole, false);
    // A bar half as long where the names need the room, never too short to be read.
    const auto smallestBar = [&] {
        return std::max(MinimumBar,
                        figures_ == Figures::Bare ? metrics.height() / 2 : metrics.height());
    };
    const int room = viewport()->width();
    const auto chanceWidth = [&](int column, Figures form) {
        return std::max(header_->widthOf(column, form != Figures::Full),
                        margins + (form == Figures::Full
                                       ? widest(column, Qt::DisplayRole, false)
                                       : widest(column, WholeRole, form == Figures::Bare)));
    };
    int chances = 0;
    for (const Figures form : {Figures::Full, Figures::Whole, Figures::Bare}) {
        figures_ = form;
        chances = 0;
        for (int column = FirstChanceColumn; column < Columns; ++column)
            if (!isColumnHidden(column))
                chances += chanceWidth(column, form);
        const int cards = std::max(header_->widthOf(CardsColumn, form != Figures::Full),
                                   margins + countWidth_ + gap + smallestBar());
        if (room - chances - cards >= names)
            break;
    }
    header_->shortened = figures_ != Figures::Full;
    // Where even the shortest figures cut the names, the bars give their room to the names: the
    // counts say what the bars would.
    const int countOnly =
        std::max(header_->widthOf(CardsColumn, header_->shortened), margins + countWidth_);
    const int barRoom = room - chances - names - margins - countWidth_ - gap;
    bars_ = barRoom >= smallestBar();
    const int cards = bars_ ? std::max(countOnly, margins + countWidth_ + gap +
                                                      std::min(barRoom, 3 * metrics.height()))
                            : countOnly;
    header_->resizeSection(CardsColumn, cards);
    for (int column = FirstChanceColumn; column < Columns; ++column)
        header_->resizeSection(column, chanceWidth(column, figures_));
    header_->resizeSection(NameColumn, std::max(0, room - chances - cards));
    header_->viewport()->update();
    viewport()->update();
}

// The explanation is text beneath the rows, not a row of the table.
void DeckGlanceView::paintEvent(QPaintEvent* event) {
    QTableWidget::paintEvent(event);
    if (explanation_.isEmpty())
        return;
    QPainter painter(viewport());
    const int margin = fontMetrics().height() / 2;
    const int top = rowCount() > 0
                        ? rowViewportPosition(rowCount() - 1) + rowHeight(rowCount() - 1) + margin
                        : margin;
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(viewport()->rect().adjusted(margin, top, -margin, -margin),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, explanation_);
}

} // namespace zorvel
