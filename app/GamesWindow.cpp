#include "app/GamesWindow.h"

#include "app/RecordFolderDialog.h"
#include "app/RecordWorkDialog.h"
#include "app/RestoreBackupDialog.h"

#include "base/Files.h"
#include "deck/AutoDraw.h"
#include "platform/FilePaths.h"
#include "platform/SortedTable.h"
#include "platform/Windows1252.h"
#include "record/GamesCsv.h"
#include "record/RecordImport.h"

#include <QAccessible>
#include <QAction>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <set>

namespace zorvel {
namespace {

QString text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// "Group: Openers (at least 2)", "Group: Expensive (at most 1 by turn 3)"; a need that changed
// between games as "at least 1 to 2"; where the group had other plans in other games, its cards
// tell this one apart: "Group: Finishers (at least 1): Moss Giant".
QString groupLabel(const record::GroupEffect& group, bool ofSeveralPlans) {
    QString plan = QString::fromStdString(conditionWords(group.condition)) + " " +
                   QString::number(group.leastNeed);
    if (group.leastNeed != group.mostNeed)
        plan += " to " + QString::number(group.mostNeed);
    if (group.deadline > 0)
        plan += " by turn " + QString::number(group.deadline);
    QString label = QObject::tr("Group: %1 (%2)").arg(text(group.card), plan);
    if (ofSeveralPlans) {
        QStringList cards;
        for (const std::string& card : group.cards)
            cards << text(card);
        label += ": " + cards.join(", ");
    }
    return label;
}

QString percent(double rate) {
    return QString::number(std::lround(rate * 100)) + " %";
}

QString signedPercent(double difference) {
    const long points = std::lround(difference * 100);
    return (points > 0 ? "+" : "") + QString::number(points) + " %";
}

QString interval(const record::Tally& tally) {
    if (tally.games == 0)
        return {};
    const record::Interval range = tally.interval();
    return QString::number(std::lround(range.low * 100)) + QChar(0x2013) +
           QString::number(std::lround(range.high * 100)) + " %";
}

QString whenPlayed(std::int64_t seconds) {
    return QDateTime::fromSecsSinceEpoch(seconds).toLocalTime().toString("yyyy-MM-dd HH:mm");
}

QString joined(const std::vector<std::string>& names) {
    QStringList list;
    for (const std::string& name : names)
        list << text(name);
    return list.join(QStringLiteral(", "));
}

// A figure where there is one.
std::optional<double> figureIf(bool present, double value) {
    return present ? std::optional(value) : std::nullopt;
}

// A figure greyed, saying why, where it means little.
void greyIf(bool uncertain, QTableWidgetItem* figure, const QColor& greyed, const QString& why) {
    if (!uncertain)
        return;
    figure->setForeground(greyed);
    figure->setToolTip(why);
}

// A deck's or a version's games, won, lost, win rate and its interval; the rate and interval
// of too few games greyed, as the cards' are.
QList<QTableWidgetItem*> tallyCells(const record::Tally& tally, const QColor& greyed) {
    QList<QTableWidgetItem*> cells{
        platform::figureCell(QString::number(tally.games), tally.games),
        platform::figureCell(QString::number(tally.won), tally.won),
        platform::figureCell(QString::number(tally.lost()), tally.lost()),
        platform::figureCell(percent(tally.rate()), figureIf(tally.games > 0, tally.rate())),
        platform::figureCell(interval(tally), figureIf(tally.games > 0, tally.interval().low))};
    const QString tooFew =
        QObject::tr("Fewer than %1 games: too few to mean much").arg(record::CardEffect::FewGames);
    for (QTableWidgetItem* figure : {cells[3], cells[4]})
        greyIf(tally.games < record::CardEffect::FewGames, figure, greyed, tooFew);
    return cells;
}

// A card's row of the cards' table, or a group's, where "drawn" reads as its need met. Each
// figure that means little is greyed and says why: a rate over too few games, a difference
// that tells nothing; the name and the count stand as they are.
QList<QTableWidgetItem*> effectRow(const record::CardEffect& effect, const QString& label,
                                   const QColor& greyed, const QString& tooFewGames,
                                   const QString& holdsZero) {
    using Column = GamesWindow::CardColumn;
    const record::Interval range = effect.differenceInterval();
    QList<QTableWidgetItem*> items{
        platform::textCell(label),
        platform::figureCell(QString::number(effect.drawn.games), effect.drawn.games),
        platform::figureCell(percent(effect.drawn.rate()),
                             figureIf(effect.drawn.games > 0, effect.drawn.rate())),
        platform::figureCell(percent(effect.notDrawn.rate()),
                             figureIf(effect.notDrawn.games > 0, effect.notDrawn.rate())),
        platform::figureCell(signedPercent(effect.difference()),
                             figureIf(effect.comparable(), effect.difference())),
        platform::figureCell(
            QObject::tr("%1 to %2").arg(signedPercent(range.low), signedPercent(range.high)),
            figureIf(effect.comparable(), range.low))};
    greyIf(effect.drawn.games < record::CardEffect::FewGames, items[Column::CardRateDrawn], greyed,
           tooFewGames);
    greyIf(effect.notDrawn.games < record::CardEffect::FewGames, items[Column::CardRateNotDrawn],
           greyed, tooFewGames);
    const QString& why = effect.tooFewGames() ? tooFewGames : holdsZero;
    for (const int column : {Column::CardDifference, Column::CardInterval})
        greyIf(!effect.telling(), items[column], greyed, why);
    return items;
}

void selectRow(QTableWidget* table, int row) {
    if (row >= 0 && row < table->rowCount())
        table->setCurrentCell(row, 0);
}

// The game's identity in the record, or the version's digest, kept in the row's first cell.
constexpr int IdentityRole = Qt::UserRole;
// How wide a long column stands before the last one, in characters; its tooltips say the rest.
constexpr int LongColumnCharacters = 32;

} // namespace

GamesWindow::GamesWindow(Game& game, FormServices services, QWidget* parent)
    // A normal window, not the tracker's own: the tracker stays above it, so that a Games window
    // as large as the screen (at a large scale) never hides the game's draws and results.
    : QWidget(parent, Qt::Window), game_(game), services_(services), errors_(services.messages) {
    setObjectName("GamesWindow");
    setWindowTitle(tr("Games - Zorvel"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The system's own look and font, not the skin's.
    setStyleSheet(QString());
    setFont(QGuiApplication::font());

    // The period whose games every table and the chart count.
    period_ = new QComboBox(this);
    period_->setObjectName("RecordPeriod");
    period_->addItems(
        {tr("All games"), tr("The last 7 days"), tr("The last 30 days"), tr("Since a date")});
    auto* periodLabel = new QLabel(tr("&Show:"), this);
    periodLabel->setBuddy(period_);
    sinceDate_ = new QDateEdit(QDate::currentDate().addDays(-30), this);
    sinceDate_->setObjectName("RecordSince");
    sinceDate_->setAccessibleName(tr("Games since"));
    sinceDate_->setCalendarPopup(true);
    sinceDate_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    // No latest date: while a year is typed the date between (December of the new year) would
    // pass it, and the box would keep last year's; a date to come counts no games.
    sinceDate_->setVisible(false);
    decks_ = platform::sortedTable(this, "RecordDecks", tr("Decks"),
                                   {tr("Deck"), tr("Games"), tr("Won"), tr("Lost"), tr("Win rate"),
                                    tr("95 % interval"), tr("Last played")});
    chart_ = new platform::WinRateChart(this);
    chart_->setObjectName("RecordChart");
    chart_->setAccessibleName(tr("Win rate over the last %1 games").arg(ChartSpan));

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName("RecordTabs");
    versions_ = platform::sortedTable(tabs_, "RecordVersions", tr("Versions of the deck"),
                                      {tr("Version"), tr("Games"), tr("Won"), tr("Lost"),
                                       tr("Win rate"), tr("95 % interval"), tr("First played"),
                                       tr("Added"), tr("Removed")});
    cards_ = platform::sortedTable(tabs_, "RecordCards", tr("Cards of the deck"),
                                   {tr("Card"), tr("Drawn in"), tr("Win rate when drawn"),
                                    tr("Win rate when not drawn"), tr("Difference"),
                                    tr("95 % interval")});
    // A group's row stands among the cards' and reads as theirs: its need met is a card drawn.
    cards_->horizontalHeaderItem(1)->setToolTip(
        tr("The games in which the card was drawn (for a group: its need met)"));
    cards_->horizontalHeaderItem(2)->setToolTip(
        tr("The win rate of the games in which the card was drawn (for a group: its need met)"));
    cards_->horizontalHeaderItem(3)->setToolTip(
        tr("The win rate of the games in which the card was not drawn (for a group: its need not "
           "met)"));
    const QString hint =
        tr("Longer games draw more cards, so a card drawn more often in won games may only mean "
           "that those games lasted longer: the difference is a hint, not a proof.");
    for (int column : {CardDifference, CardInterval})
        cards_->horizontalHeaderItem(column)->setToolTip(hint);
    games_ = platform::sortedTable(
        tabs_, "RecordGames", tr("Games of the deck"),
        {tr("Ended"), tr("Result"), tr("Version"), tr("Computer"), tr("Note"), tr("Cards drawn")});
    games_->horizontalHeaderItem(GameCardsDrawn)
        ->setToolTip(tr("The cards drawn during the game, then the start-of-game cards"));
    // F2 or a double click edits the note, which the row's keyboard place starts on.
    games_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    tabs_->addTab(versions_, tr("&Versions"));
    tabs_->addTab(cards_, tr("&Cards"));
    tabs_->addTab(games_, tr("&Games"));

    deleteButton_ = new QPushButton(tr("&Delete game"), this);
    deleteButton_->setObjectName("RecordDelete");
    undoButton_ = new QPushButton(tr("&Undo delete"), this);
    undoButton_->setObjectName("RecordUndo");
    undoButton_->setEnabled(false);
    auto* importButton = new QPushButton(tr("&Import games..."), this);
    importButton->setObjectName("RecordImport");
    auto* exportButton = new QPushButton(tr("&Export CSV..."), this);
    exportButton->setObjectName("RecordExport");
    auto* restoreButton = new QPushButton(tr("Restore a &backup..."), this);
    restoreButton->setObjectName("RecordRestore");
    auto* folderButton = new QPushButton(tr("Record &folder..."), this);
    folderButton->setObjectName("RecordFolder");
    recordButtons_ = {importButton, restoreButton, folderButton};
    auto* closeButton = new QPushButton(tr("Close"), this);
    closeButton->setObjectName("RecordClose");
    status_ = new QLabel(this);
    status_->setObjectName("RecordStatus");
    status_->setTextFormat(Qt::PlainText);
    // A long line (two paths after a restore) wraps rather than widening the window past the
    // screen.
    status_->setWordWrap(true);
    status_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    // The games' own buttons and the line that answers them, then what the record as a whole
    // takes and gives: two rows, so that the window stays as narrow as a player makes it.
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(deleteButton_);
    buttons->addWidget(undoButton_);
    buttons->addWidget(status_, 1);
    buttons->addWidget(closeButton);
    auto* recordButtons = new QHBoxLayout;
    recordButtons->addWidget(importButton);
    recordButtons->addWidget(exportButton);
    recordButtons->addWidget(restoreButton);
    recordButtons->addWidget(folderButton);
    recordButtons->addStretch(1);
    auto* periodRow = new QHBoxLayout;
    periodRow->addWidget(periodLabel);
    periodRow->addWidget(period_);
    periodRow->addWidget(sinceDate_);
    periodRow->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(periodRow);
    layout->addWidget(decks_, 2);
    layout->addWidget(chart_, 1);
    layout->addWidget(tabs_, 3);
    layout->addLayout(recordButtons);
    layout->addLayout(buttons);
    setTabOrder(period_, sinceDate_);
    setTabOrder(sinceDate_, decks_);
    setTabOrder(decks_, chart_);
    setTabOrder(chart_, tabs_);

    auto* undo = new QAction(this);
    undo->setShortcut(QKeySequence::Undo);
    addAction(undo);
    const auto guarded = [this](auto handler) {
        return [this, handler] { errors_.run([&] { (this->*handler)(); }); };
    };
    // A page chosen by its key or the pointer takes the keyboard; one chosen with the arrows of
    // the tab bar leaves it there.
    connect(tabs_, &QTabWidget::currentChanged, this, [this] {
        if (!tabs_->tabBar()->hasFocus())
            tabs_->currentWidget()->setFocus();
    });
    connect(undo, &QAction::triggered, this, guarded(&GamesWindow::undoDelete));
    // In the games' table and its menu, Delete deletes the game the keyboard is on, and F2 edits
    // its note whichever of its cells the keyboard is on.
    deleteCommand_ = platform::addTableCommand(games_, tr("&Delete game"), {QKeySequence::Delete},
                                               guarded(&GamesWindow::deleteGame));
    noteCommand_ = platform::addTableCommand(games_, tr("Edit &note"), {Qt::Key_F2}, [this] {
        if (const int row = shownGame(); row >= 0) {
            games_->setCurrentCell(row, GameNote);
            games_->editItem(games_->item(row, GameNote));
        }
    });
    connect(tabs_, &QTabWidget::currentChanged, this, &GamesWindow::offerGameCommands);
    connect(games_, &QTableWidget::itemSelectionChanged, this, &GamesWindow::offerGameCommands);
    // A deck or version chosen is read with the rest, so that every table shows one moment.
    for (QTableWidget* table : {decks_, versions_})
        connect(table, &QTableWidget::currentCellChanged, this, [this] {
            if (!filling_)
                refresh();
        });
    connect(games_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!filling_)
            errors_.run([&] { keepNote(item); });
    });
    connect(period_, &QComboBox::currentIndexChanged, this, guarded(&GamesWindow::choosePeriod));
    connect(sinceDate_, &QDateEdit::dateChanged, this, &GamesWindow::refresh);
    connect(deleteButton_, &QPushButton::clicked, this, guarded(&GamesWindow::deleteGame));
    connect(undoButton_, &QPushButton::clicked, this, guarded(&GamesWindow::undoDelete));
    connect(importButton, &QPushButton::clicked, this, guarded(&GamesWindow::importGames));
    connect(exportButton, &QPushButton::clicked, this, guarded(&GamesWindow::exportCsv));
    connect(restoreButton, &QPushButton::clicked, this, guarded(&GamesWindow::chooseBackup));
    connect(folderButton, &QPushButton::clicked, this, guarded(&GamesWindow::openFolderDialog));
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);

    placeAsLastClosed();
    decks_->setFocus();
}

void GamesWindow::placeAsLastClosed() {
    resize(820, 600);
    // A window manager's frame, before the window has one to measure.
    const int gap = 8;
    const QSize frame(gap, 4 * gap);
    if (const auto place = game_.gamesWindowPlace()) {
        const QRect remembered(place->left, place->top, place->width, place->height);
        // A screen taken away since leaves the window to the first placement; a screen made
        // smaller since (another scale) keeps the window whole on it.
        for (const QScreen* screen : QGuiApplication::screens())
            if (const QRect room = screen->availableGeometry(); room.intersects(remembered)) {
                const QSize inner = remembered.size().boundedTo(room.size() - frame);
                resize(inner);
                move(std::clamp(remembered.left(), room.left(),
                                room.right() + 1 - inner.width() - frame.width()),
                     std::clamp(remembered.top(), room.top(),
                                room.bottom() + 1 - inner.height() - frame.height()));
                return;
            }
    }
    // Beside the tracker, which stays above every window, on its screen: on the side with more
    // room, narrower where that keeps it clear of the tracker.
    const QRect tracker = parentWidget()->frameGeometry();
    const QScreen* screen = parentWidget()->screen();
    const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const int rightRoom = room.right() - tracker.right() - gap - frame.width();
    const int leftRoom = tracker.left() - room.left() - gap - frame.width();
    QSize inner = size().boundedTo(room.size() - frame);
    if (const int side = std::max(rightRoom, leftRoom); inner.width() > side && side >= 560)
        inner.setWidth(side);
    resize(inner);
    int left = room.left() + (room.width() - inner.width() - frame.width()) / 2;
    if (inner.width() <= rightRoom)
        left = tracker.right() + gap;
    else if (inner.width() <= leftRoom)
        left = tracker.left() - gap - frame.width() - inner.width();
    const int top =
        std::clamp(tracker.top(), room.top(),
                   std::max(room.top(), room.bottom() - inner.height() - frame.height()));
    move(left, top);
}

record::Since GamesWindow::since() const {
    constexpr std::int64_t DaySeconds = 24 * 60 * 60;
    switch (period_->currentIndex()) {
    case LastWeek:
        return QDateTime::currentSecsSinceEpoch() - 7 * DaySeconds;
    case LastMonth:
        return QDateTime::currentSecsSinceEpoch() - 30 * DaySeconds;
    case SinceADate:
        // From the beginning of the day, in the player's own time as the games' ends are shown.
        return sinceDate_->date().startOfDay().toSecsSinceEpoch();
    default:
        return std::nullopt;
    }
}

void GamesWindow::choosePeriod() {
    sinceDate_->setVisible(period_->currentIndex() == SinceADate);
    refresh();
}

void GamesWindow::openRecord() {
    refresh();
    errors_.run([this] {
        SharedRecord& shared = game_.sharedRecord();
        if (!shared.folder())
            return;
        // Asked here, so that the background finds them read.
        shared.computerName();
        const std::size_t copies = shared.otherCopies();
        if (copies > 0)
            showStatus((copies == 1 ? tr("Reading another computer's games")
                                    : tr("Reading %1 other computers' games").arg(copies)) +
                       QChar(0x2026));
        auto notices = std::make_shared<std::vector<std::string>>();
        beginRecordWork();
        // Answered to the program's window: what the take-in has to say is said once even where
        // this window was closed meanwhile.
        workOnRecord(
            game_, parentWidget(), nullptr,
            [&shared, notices](record::GameRecord& record) {
                *notices = shared.takeInOtherComputers(record);
            },
            [window = QPointer<GamesWindow>(this), &messages = services_.messages,
             notices](std::exception_ptr failure) {
                platform::ErrorReport errors(messages);
                if (window)
                    window->endRecordWork(failure);
                else if (failure)
                    errors.run([failure] { std::rethrow_exception(failure); });
                // A folder's paths are the system's bytes, as the player named them.
                for (const std::string& notice : *notices)
                    errors.report(ZorvelError(platform::toAnsi(platform::fromSystemPath(notice))));
                if (window) {
                    window->refresh();
                    window->showStatus(QString());
                }
            });
    });
}

void GamesWindow::beginRecordWork() {
    ++recordWork_;
    for (QPushButton* button : recordButtons_)
        button->setEnabled(false);
    offerGameCommands();
    undoButton_->setEnabled(false);
    games_->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void GamesWindow::endRecordWork(std::exception_ptr failure) {
    if (--recordWork_ == 0) {
        for (QPushButton* button : recordButtons_)
            button->setEnabled(true);
        offerGameCommands();
        undoButton_->setEnabled(!deleted_.empty());
        games_->setEditTriggers(QAbstractItemView::DoubleClicked |
                                QAbstractItemView::EditKeyPressed);
    }
    if (failure)
        errors_.run([failure] { std::rethrow_exception(failure); });
}

void GamesWindow::refresh() {
    readRecord(0);
}

void GamesWindow::readRecord(int gameRow) {
    const std::uint64_t asked = ++asked_;
    auto view = std::make_shared<record::RecordView>();
    workOnRecord(
        game_, this, nullptr,
        [view, since = since(), deck = chosenDeck(), version = chosenVersion()](
            record::GameRecord& record) { *view = record::readView(record, since, deck, version); },
        [this, view, asked, gameRow](std::exception_ptr failure) {
            // A newer reading is on its way: this one would show what the player left.
            if (asked != asked_)
                return;
            answered_ = asked;
            if (failure)
                errors_.run([failure] { std::rethrow_exception(failure); });
            else
                showView(std::move(*view), gameRow);
        });
}

void GamesWindow::showView(record::RecordView view, int gameRow) {
    shown_ = std::move(view);
    filling_ = true;
    showDecks();
    showVersions();
    showChart(shown_.deckGames);
    showCardsAndGames();
    chooseGame(std::min(gameRow, games_->rowCount() - 1));
    offerGameCommands();
    filling_ = false;
}

void GamesWindow::showDecks() {
    std::optional<platform::TableFilling> filling(decks_);
    decks_->setRowCount(static_cast<int>(shown_.decks.size()));
    int chosenRow = 0;
    for (int row = 0; row < static_cast<int>(shown_.decks.size()); ++row) {
        const record::DeckSummary& deck = shown_.decks[row];
        // The name as the record holds it: a name the window shows in other letters still
        // finds its games.
        QTableWidgetItem* name = platform::textCell(text(deck.name));
        name->setData(IdentityRole, QByteArray::fromStdString(deck.name));
        platform::setRow(
            decks_, row,
            QList<QTableWidgetItem*>{name} + tallyCells(deck.tally, greyedText()) +
                QList<QTableWidgetItem*>{platform::textCell(whenPlayed(deck.lastPlayed))});
        if (shown_.deck && deck.name == *shown_.deck)
            chosenRow = row;
    }
    QTableWidgetItem* chosenItem = decks_->item(chosenRow, 0);
    filling.reset();
    if (chosenItem)
        selectRow(decks_, chosenItem->row());
}

QColor GamesWindow::greyedText() const {
    return palette().color(QPalette::Disabled, QPalette::Text);
}

void GamesWindow::showVersions() {
    const std::vector<record::VersionSummary>& versions = shown_.versions;
    std::optional<platform::TableFilling> filling(versions_);
    // The first row stands for every version of the deck; then each version with games in the
    // period, named by its place among all the deck's versions.
    const auto shownVersions =
        std::count_if(versions.begin(), versions.end(), [](const record::VersionSummary& version) {
            return version.tally.games > 0;
        });
    versions_->setRowCount(shown_.deck ? static_cast<int>(shownVersions) + 1 : 0);
    int chosenRow = 0;
    int versionRow = 0;
    if (shown_.deck) {
        record::Tally all;
        for (const record::VersionSummary& version : versions) {
            all.games += version.tally.games;
            all.won += version.tally.won;
        }
        platform::setRow(versions_, 0,
                         QList<QTableWidgetItem*>{platform::textCell(tr("All versions"))} +
                             tallyCells(all, greyedText()));
    }
    for (int index = 0; index < static_cast<int>(versions.size()); ++index) {
        const record::VersionSummary& version = versions[index];
        if (version.tally.games == 0)
            continue;
        ++versionRow;
        QTableWidgetItem* name = platform::textCell(versionName(version.version));
        name->setToolTip(text(version.listText));
        name->setData(IdentityRole, text(version.version));
        platform::sortBy(name, index + 1);
        platform::setRow(
            versions_, versionRow,
            QList<QTableWidgetItem*>{name} + tallyCells(version.tally, greyedText()) +
                QList<QTableWidgetItem*>{platform::textCell(whenPlayed(version.firstPlayed)),
                                         platform::textCell(joined(version.added)),
                                         platform::textCell(joined(version.removed))});
        if (shown_.version && version.version == *shown_.version)
            chosenRow = versionRow;
    }
    platform::fitLongColumn(versions_, VersionAdded, LongColumnCharacters);
    QTableWidgetItem* chosenItem = versions_->item(chosenRow, 0);
    filling.reset();
    if (chosenItem)
        selectRow(versions_, chosenItem->row());
}

void GamesWindow::showCardsAndGames() {
    const std::vector<record::GroupEffect>& groups = shown_.groupEffects;
    std::optional<platform::TableFilling> fillingCards(cards_);
    cards_->setRowCount(static_cast<int>(groups.size() + shown_.cards.size()));
    const QColor greyed = greyedText();
    const QString groupTooFew =
        tr("Fewer than %1 games with its need met or not met: too few to mean much")
            .arg(record::CardEffect::FewGames);
    const QString groupHoldsZero =
        tr("The interval holds zero: no sign yet that meeting the need changes the result");
    const QString cardTooFew =
        tr("Fewer than %1 games with it drawn or not drawn: too few to mean much")
            .arg(record::CardEffect::FewGames);
    const QString cardHoldsZero =
        tr("The interval holds zero: no sign yet that the card changes the result");
    // The deck's groups first: the plan for the deck before its single cards.
    int cardsRow = 0;
    for (const record::GroupEffect& group : groups)
        platform::setRow(
            cards_, cardsRow++,
            effectRow(group,
                      groupLabel(group, std::count_if(groups.begin(), groups.end(),
                                                      [&group](const record::GroupEffect& other) {
                                                          return other.number == group.number;
                                                      }) > 1),
                      greyed, groupTooFew, groupHoldsZero));
    for (const record::CardEffect& card : shown_.cards)
        platform::setRow(cards_, cardsRow++,
                         effectRow(card, text(card.card), greyed, cardTooFew, cardHoldsZero));
    // A group's name, plan and cards stand in its row's first cell: capped, so that its figures
    // stay in view.
    platform::fitLongColumn(cards_, CardName, LongColumnCharacters);
    fillingCards.reset();
    const std::vector<record::GameSummary>& games = shown_.games;
    const StartCardRule isStartCard = game_.recordedStartCardRule();
    const QString thisComputer = text(game_.sharedRecord().computerName());
    std::optional<platform::TableFilling> fillingGames(games_);
    games_->setRowCount(static_cast<int>(games.size()));
    for (int row = 0; row < static_cast<int>(games.size()); ++row) {
        const record::GameSummary& game = games[row];
        QTableWidgetItem* ended = platform::textCell(whenPlayed(game.ended));
        ended->setData(IdentityRole, text(game.id));
        QTableWidgetItem* note = platform::textCell(text(game.note));
        note->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable);
        platform::setRow(
            games_, row,
            {ended, platform::textCell(game.won ? tr("won") : tr("lost")),
             platform::textCell(versionName(game.version)),
             platform::textCell(game.computer.empty() ? thisComputer : text(game.computer)), note,
             platform::textCell(joined(drawnInPlayFirst(game.drawn, isStartCard)))});
    }
    platform::fitLongColumn(games_, GameNote, LongColumnCharacters);
    fillingGames.reset();
}

void GamesWindow::showChart(const std::vector<record::GameSummary>& newestFirst) {
    std::vector<bool> won;
    std::vector<bool> versionBegins;
    std::set<std::string> seen;
    for (auto game = newestFirst.rbegin(); game != newestFirst.rend(); ++game) {
        won.push_back(game->won);
        versionBegins.push_back(!seen.empty() && !seen.count(game->version));
        seen.insert(game->version);
    }
    const std::vector<double> rates = record::runningWinRates(won, ChartSpan);
    std::vector<platform::WinRateChart::Point> points;
    QStringList marks;
    for (std::size_t game = 0; game < rates.size(); ++game) {
        points.push_back({rates[game], versionBegins[game]});
        if (versionBegins[game])
            marks << tr("%1 begins at game %2")
                         .arg(versionName(newestFirst[newestFirst.size() - 1 - game].version))
                         .arg(game + 1);
    }
    QString description;
    if (rates.empty()) {
        description = tr("No games yet.");
    } else {
        const auto [lowest, highest] = std::minmax_element(rates.begin(), rates.end());
        description = tr("Over %1 games: now %2, highest %3, lowest %4.")
                          .arg(rates.size())
                          .arg(percent(rates.back()), percent(*highest), percent(*lowest));
        if (!marks.isEmpty())
            description += " " + marks.join(QStringLiteral("; ")) + ".";
    }
    chart_->setPoints(std::move(points), description);
}

void GamesWindow::keepNote(QTableWidgetItem* item) {
    if (item->column() != GameNote || recordWork_ > 0)
        return;
    const QString id = games_->item(item->row(), 0)->data(IdentityRole).toString();
    game_.record().setNote(id.toStdString(), item->text().toStdString());
    showStatus(tr("Note kept."));
}

int GamesWindow::shownGame() const {
    if (tabs_->currentWidget() != games_ || !games_->selectionModel()->hasSelection())
        return -1;
    return games_->currentRow();
}

void GamesWindow::offerGameCommands() {
    // Not while the record's work runs: its end shows the record as it then stands.
    const bool shown = shownGame() >= 0 && recordWork_ == 0;
    deleteButton_->setEnabled(shown);
    deleteCommand_->setEnabled(shown);
    noteCommand_->setEnabled(shown);
}

void GamesWindow::chooseGame(int row) {
    if (row < 0 || row >= games_->rowCount())
        return;
    games_->setCurrentCell(row, GameNote);
    // The game's end stays in view however narrow the window: the row is found by it.
    games_->scrollTo(games_->model()->index(row, GameEnded));
}

void GamesWindow::deleteGame() {
    // Only a game the player sees chosen: never one chosen on a page out of sight.
    const int row = shownGame();
    if (row < 0 || recordWork_ > 0)
        return;
    const QString id = games_->item(row, 0)->data(IdentityRole).toString();
    // Another program may have deleted it first: then there is nothing to bring back.
    if (auto taken = game_.record().take(id.toStdString()))
        deleted_.push_back(std::move(*taken));
    undoButton_->setEnabled(!deleted_.empty());
    // The game after it is chosen in its place, once the record is read again.
    readRecord(row);
    showStatus(tr("Game deleted. Undo brings it back until this window closes."));
}

void GamesWindow::undoDelete() {
    if (deleted_.empty() || recordWork_ > 0)
        return;
    game_.record().add(deleted_.back());
    deleted_.pop_back();
    undoButton_->setEnabled(!deleted_.empty());
    refresh();
    showStatus(tr("Game brought back."));
}

void GamesWindow::exportCsv() {
    const QString suggested = QDir::home().filePath(QStringLiteral("Zorvel games.csv"));
    const auto path = services_.saveDialog.chooseCsvFile(
        platform::systemPath(QDir::toNativeSeparators(suggested)));
    if (!path)
        return;
    if (game_.record().isOneOfItsFiles(*path))
        throw WriteError(*path + " is the record of games itself: the games are exported to "
                                 "another file");
    // Read and written in the background: the export grows with the record.
    const std::string computer = game_.sharedRecord().computerName();
    auto exported = std::make_shared<std::size_t>(0);
    beginRecordWork();
    RecordWorkDialog::run(
        game_, this, tr("Export CSV - Zorvel"),
        tr("Exporting the record's games to %1.")
            .arg(QFileInfo(platform::fromSystemPath(*path)).fileName()),
        [exported, path = *path, computer](record::GameRecord& record, record::WorkProgress&) {
            const record::GamesCsv csv = record::gamesCsv(record, computer);
            if (!files::replaceFile(path, csv.text, files::Links::Refuse))
                throw WriteError("Unable to write to " + path);
            *exported = csv.games;
        },
        [this, exported, path = *path](std::exception_ptr failure) {
            const bool cancelled = record::WorkCancelled::in(failure);
            endRecordWork(cancelled ? nullptr : failure);
            if (cancelled)
                showStatus(tr("Export cancelled: no file was written."));
            else if (!failure)
                showStatus(tr("%1 games exported to %2.")
                               .arg(*exported)
                               .arg(QDir::toNativeSeparators(platform::fromSystemPath(path))));
        });
}

void GamesWindow::chooseBackup() {
    auto* dialog = new RestoreBackupDialog(game_, services_.messages, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // While it is open, a restore may run: the window changes nothing in the record meanwhile.
    beginRecordWork();
    connect(dialog, &QDialog::finished, this, [this] { endRecordWork(nullptr); });
    connect(dialog, &RestoreBackupDialog::restored, this,
            [this](const QString& from, const QString& kept) {
                refresh();
                showStatus(
                    tr("Restored from %1. The record as it stood is kept in %2.").arg(from, kept));
            });
    // Over the window without holding up the program's events.
    dialog->open();
}

void GamesWindow::importGames() {
    const auto path = services_.openDialog.chooseGamesToImport();
    if (!path)
        return;
    // Opened here: a record that cannot be opened says so before any work begins.
    game_.record();
    auto summary = std::make_shared<record::ImportSummary>();
    beginRecordWork();
    RecordWorkDialog::run(
        game_, this, tr("Import games - Zorvel"),
        tr("Importing the games of %1 into the record. Cancel leaves the record as it was.")
            .arg(QFileInfo(platform::fromSystemPath(*path)).fileName()),
        [summary, path = *path](record::GameRecord& record, record::WorkProgress& progress) {
            *summary = record::importGames(record, path, &progress);
        },
        [this, summary](std::exception_ptr failure) {
            const bool cancelled = record::WorkCancelled::in(failure);
            endRecordWork(cancelled ? nullptr : failure);
            refresh();
            if (cancelled) {
                showStatus(tr("Import cancelled: the record is as it was."));
            } else if (!failure) {
                const QString added = summary->added == 1
                                          ? tr("1 game added")
                                          : tr("%1 games added").arg(summary->added);
                showStatus(
                    tr("%1, %2 already in the record.").arg(added).arg(summary->alreadyThere));
            }
        });
}

void GamesWindow::openFolderDialog() {
    auto* dialog = new RecordFolderDialog(game_, services_.messages, services_.folderDialog, this);
    connect(dialog, &RecordFolderDialog::recordChanged, this, &GamesWindow::refresh);
    dialog->open();
}

void GamesWindow::showStatus(const QString& message) {
    status_->setText(message);
    // Screen readers hear what the window just did, as a sighted player sees it.
    QAccessibleEvent event(status_, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

std::optional<std::string> GamesWindow::chosenDeck() const {
    const int row = decks_->currentRow();
    if (row < 0 || !decks_->item(row, 0))
        return std::nullopt;
    return decks_->item(row, 0)->data(IdentityRole).toByteArray().toStdString();
}

std::optional<std::string> GamesWindow::chosenVersion() const {
    const int row = versions_->currentRow();
    if (row < 0 || !versions_->item(row, 0))
        return std::nullopt;
    const QString digest = versions_->item(row, 0)->data(IdentityRole).toString();
    return digest.isEmpty() ? std::nullopt : std::optional(digest.toStdString());
}

QString GamesWindow::versionName(const std::string& digest) const {
    for (std::size_t index = 0; index < shown_.versions.size(); ++index)
        if (shown_.versions[index].version == digest)
            return tr("Version %1").arg(index + 1);
    return text(digest);
}

void GamesWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void GamesWindow::closeEvent(QCloseEvent* event) {
    // Work the player leaves stops: the program's end waits for it.
    for (RecordWorkDialog* work : findChildren<RecordWorkDialog*>())
        work->reject();
    // The place is the frame's corner, as move() takes it, and the size is the inside's, as
    // resize() takes it: the next opening stands where this one was, with a window manager's
    // frame or without one.
    const QRect inside = normalGeometry();
    const QPoint frameCorner = inside.topLeft() - (geometry().topLeft() - pos());
    game_.storeGamesWindowPlace(
        {frameCorner.x(), frameCorner.y(), inside.width(), inside.height()});
    QWidget::closeEvent(event);
}

} // namespace zorvel
