#include "app/GroupChartWindow.h"

#include "app/WindowLayout.h"
#include "cardstat/Odds.h"
#include "platform/OwnedWindow.h"
#include "platform/Windows1252.h"
#include "skin/ScreenPlacement.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <utility>

namespace zorvel {
namespace {

QString percentText(std::int64_t tenths) {
    return platform::fromAnsi(tenthsText(tenths)) + "%";
}

// " (at least 2)" after a group's name; nothing after all or any of them.
QString planOf(const GroupGlance& group) {
    const GroupPlan& plan = group.plan;
    return group.number == 0
               ? QString()
               : " (" + platform::fromAnsi(planText(plan.condition, plan.count, plan.deadline)) +
                     ")";
}

QString seriesName(const GroupGlance& group) {
    return platform::fromAnsi(group.name) + planOf(group);
}

// The chart's turn of a group's deadline, counted from now: 0 for none, or one that has come.
int deadlineTurn(const GroupGlance& group) {
    if (group.number == 0)
        return 0;
    return int(std::max<std::int64_t>(drawsToDeadline(group.plan), 0));
}

} // namespace

GroupChartWindow::GroupChartWindow(QWidget* tracker)
    : QWidget(tracker, platform::OwnedWindowFlags) {
    setObjectName("GroupChartWindow");
    setWindowTitle(tr("Chance by turn - Zorvel"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The system's own look and font, not the skin's.
    setStyleSheet(QString());
    setFont(QGuiApplication::font());

    auto* explanation =
        new QLabel(tr("The chance to meet each group's plan (at least, exactly or at most its "
                      "need) by each turn, the cards this game has drawn counted, one card a turn "
                      "from the deck as it stands now. \"All groups\" meets every group's plan, "
                      "each by its own deadline where it has one, \"Any group\" one of them at "
                      "least."),
                   this);
    explanation->setWordWrap(true);
    chart_ = new platform::ChanceChart(this);
    chart_->setObjectName("GroupChart");
    chart_->setAccessibleName(tr("Chance of each group's plan by turn"));
    chart_->setAccessibleDescription(
        tr("A chart of the figures in the table that follows it; an upright line in a group's "
           "colour and dash marks its deadline."));
    figures_ = new QTableWidget(this);
    figures_->setObjectName("GroupChartFigures");
    figures_->setAccessibleName(tr("Chance of each group's plan by turn, as figures"));
    figures_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    figures_->setSelectionBehavior(QAbstractItemView::SelectItems);
    figures_->setTabKeyNavigation(false);
    // The groups share the width, each column at least as wide as its figures; a name longer
    // than its column is cut, its tip and screen readers keep it whole.
    figures_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    figures_->horizontalHeader()->setTextElideMode(Qt::ElideRight);
    figures_->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    auto* close = new QPushButton(tr("Close"), this);
    close->setObjectName("GroupChartClose");
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(explanation);
    layout->addWidget(chart_, 3);
    layout->addWidget(figures_, 2);
    layout->addLayout(buttons);
    resize(560, 560);
    placeBesideTracker();
}

void GroupChartWindow::showGroups(const DeckGlance& groups) {
    std::vector<const GroupGlance*> shown;
    for (const GroupGlance& group : groups.groups)
        shown.push_back(&group);
    for (const auto* together : {&groups.allGroups, &groups.anyGroup})
        if (*together)
            shown.push_back(&**together);
    int turns = 0;
    for (const GroupGlance* group : shown)
        turns = std::max(turns, int(group->chances.size()));

    std::vector<platform::ChanceChart::Series> series;
    for (const GroupGlance* group : shown) {
        // Each line its own dash and marker besides its colour: a group's by its number, "All
        // groups" and "Any group" wider than a group's, each in a colour and dash of its own
        // (long dashes for "Any group").
        using Marker = platform::ChanceChart::Marker;
        constexpr std::array<std::pair<Qt::PenStyle, Marker>, 4> GroupLooks = {
            std::pair{Qt::SolidLine, Marker::Circle}, std::pair{Qt::DashLine, Marker::Square},
            std::pair{Qt::DotLine, Marker::Triangle}, std::pair{Qt::DashDotLine, Marker::Diamond}};
        const bool any = group->number == 0 && group->join == PlanJoin::Any;
        const auto [dash, marker] = group->number != 0 ? GroupLooks[std::size_t(group->number - 1)]
                                    : any              ? std::pair{Qt::CustomDashLine, Marker::Plus}
                                          : std::pair{Qt::DashDotDotLine, Marker::Cross};
        const QColor colour = group->number != 0
                                  ? layout::GroupColours[std::size_t(group->number - 1)]
                              : any ? palette().color(QPalette::Mid)
                                    : palette().color(QPalette::Text);
        platform::ChanceChart::Series line;
        line.name = platform::fromAnsi(group->name);
        line.colour = colour;
        line.dash = dash;
        line.marker = marker;
        line.summary = group->number == 0;
        line.plan = planOf(*group);
        if (any)
            line.dashPattern = {6, 2};
        line.markedTurn = deadlineTurn(*group);
        for (const std::int64_t tenths : group->chances)
            line.percents.push_back(double(tenths) / 10);
        series.push_back(std::move(line));
    }
    const bool noCardsLeft = !shown.empty() && turns == 0;
    chart_->setSeries(noCardsLeft ? std::vector<platform::ChanceChart::Series>{}
                                  : std::move(series),
                      std::max(turns, GroupGlance::ChartTurns),
                      noCardsLeft ? tr("No card is left in the deck to draw.")
                                  : tr("Mark cards into a group (Ctrl with a click, or "
                                       "Ctrl+Space) to see the chance to draw them."));

    // A turn a row, a group a column: ten turns read down, as the chart reads across.
    figures_->clear();
    figures_->setRowCount(turns);
    figures_->setColumnCount(int(shown.size()));
    QStringList turnNames;
    for (int turn = 1; turn <= turns; ++turn)
        turnNames << tr("Turn %1").arg(turn);
    figures_->setVerticalHeaderLabels(turnNames);
    QStringList groupNames;
    for (int column = 0; column < int(shown.size()); ++column) {
        const GroupGlance& group = *shown[std::size_t(column)];
        groupNames << seriesName(group);
        for (int turn = 0; turn < int(group.chances.size()); ++turn) {
            // The deadline's turn says so, as the chart's mark does.
            auto* cell = new QTableWidgetItem(
                percentText(group.chances[std::size_t(turn)]) +
                (turn + 1 == deadlineTurn(group) ? tr(", deadline") : QString()));
            cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            figures_->setItem(turn, column, cell);
        }
    }
    figures_->setHorizontalHeaderLabels(groupNames);
    int widest = 0;
    for (int column = 0; column < figures_->columnCount(); ++column) {
        figures_->horizontalHeaderItem(column)->setToolTip(groupNames[column]);
        widest = std::max(
            widest, static_cast<const QAbstractItemView*>(figures_)->sizeHintForColumn(column));
    }
    figures_->horizontalHeader()->setMinimumSectionSize(widest);
}

// Escape closes without a modifier held; other keys go on to QWidget.
void GroupChartWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Beside the tracker, which stays above every window, clear of it on its screen: at the side
// with room, else above or below it, smaller where the screen is small or the scale large.
void GroupChartWindow::placeBesideTracker() {
    const QRect tracker = parentWidget()->frameGeometry();
    const QScreen* screen = parentWidget()->screen();
    const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // The system's frame, not known before the window is first shown: a title and borders.
    const QSize frame(8, 32);
    const ScreenArea placed =
        besideWindow({tracker.left(), tracker.top(), tracker.width(), tracker.height()},
                     {width() + frame.width(), height() + frame.height()},
                     {240 + frame.width(), 240 + frame.height()},
                     {room.left(), room.top(), room.width(), room.height()}, 8);
    resize(placed.width - frame.width(), placed.height - frame.height());
    move(placed.left, placed.top);
}

} // namespace zorvel
