#include "app/GamesWindow.h"

#include "app/GamesWindowPlace.h"
#include "app/RecordCells.h"
#include "app/RecordWorkDialog.h"

#include "platform/Accessibility.h"
#include "platform/SortedTable.h"
#include "platform/Windows1252.h"

#include <QAction>
#include <QCloseEvent>
#include <QDateTime>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QSplitter>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>

namespace zorvel {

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
    decks_ = DecksTable(this);
    chart_ = new DeckRateChart(this);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName("RecordTabs");
    // The versions, and below them two of them compared; neither can be dragged out of sight.
    auto* versionsPage = new QSplitter(Qt::Vertical, tabs_);
    versionsPage->setObjectName("VersionsPage");
    versionsPage->setChildrenCollapsible(false);
    versions_ = VersionsTable(versionsPage);
    // Both parts ask of a short window little more than their headings and a row: the
    // versions, whose row may stand under the scroll bar, the least.
    versions_.table()->setMinimumHeight(headingsAndRowHeight(versions_.table(), false));
    // Its table scrolls its own rows under its headings where the window is short, so that it
    // asks no more height of the window.
    compared_ = new VersionsCompared(versionsPage);
    compared_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    versionsPage->addWidget(versions_.table());
    versionsPage->addWidget(compared_);
    versionsPage->setStretchFactor(0, 1);
    versionsPage->setStretchFactor(1, 1);
    versionsPage->setFocusProxy(versions_.table());
    cards_ = CardsTable(tabs_);
    games_ = GamesTable(tabs_);
    tabs_->addTab(versionsPage, tr("&Versions"));
    tabs_->addTab(cards_.table(), tr("&Cards"));
    tabs_->addTab(games_.table(), tr("&Games"));
    matchups_ = new MatchupsTab(tabs_);
    tabs_->addTab(matchups_, tr("&Matchups"));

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
    // Beside the period, which versions of the deck count: both say what every figure counts.
    counting_ = new VersionsCounting(this);
    periodRow->addSpacing(periodLabel->fontMetrics().averageCharWidth() * 2);
    periodRow->addWidget(counting_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(periodRow);
    layout->addWidget(decks_.table(), 2);
    layout->addWidget(chart_, 1);
    layout->addWidget(tabs_, 3);
    layout->addLayout(recordButtons);
    layout->addLayout(buttons);
    setTabOrder(period_, sinceDate_);
    // The box itself, not the row it stands in, comes after the period.
    setTabOrder(sinceDate_, counting_->focusProxy());
    setTabOrder(counting_->focusProxy(), decks_.table());
    setTabOrder(decks_.table(), chart_);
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
    // its opponent or who went first where the keyboard is on them, else its note.
    deleteCommand_ =
        platform::addTableCommand(games_.table(), tr("&Delete game"), {QKeySequence::Delete},
                                  guarded(&GamesWindow::deleteGame));
    noteCommand_ =
        platform::addTableCommand(games_.table(), tr("Edit &note"), {Qt::Key_F2}, [this] {
            if (const int row = shownGame(); row >= 0) {
                const int column = games_.table()->currentColumn();
                const int edited =
                    column == GameOpponent || column == GameWentFirst ? column : GameNote;
                games_.table()->setCurrentCell(row, edited);
                games_.table()->editItem(games_.table()->item(row, edited));
            }
        });
    connect(tabs_, &QTabWidget::currentChanged, this, &GamesWindow::offerGameCommands);
    connect(games_.table(), &QTableWidget::itemSelectionChanged, this,
            &GamesWindow::offerGameCommands);
    // A deck or version chosen, or two chosen together, is read with the rest, so that every
    // table shows one moment.
    for (QTableWidget* table : {decks_.table(), versions_.table()}) {
        connect(table, &QTableWidget::currentCellChanged, this, [this] {
            if (!filling_)
                refresh();
        });
        connect(table, &QTableWidget::itemSelectionChanged, this, [this] {
            if (!filling_)
                refresh();
        });
    }
    connect(counting_, &VersionsCounting::chosen, this,
            [this](record::VersionsCounted::Which which) {
                errors_.run([&] { countVersions(which); });
            });
    connect(games_.table(), &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!filling_)
            errors_.run([&] { keepEdited(item); });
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

    placeAsLastClosed(*this, *parentWidget(), game_.gamesWindowPlace());
    decks_.table()->setFocus();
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

void GamesWindow::beginRecordWork() {
    ++recordWork_;
    for (QPushButton* button : recordButtons_)
        button->setEnabled(false);
    counting_->setEnabled(false);
    offerGameCommands();
    undoButton_->setEnabled(false);
    games_.table()->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void GamesWindow::endRecordWork(std::exception_ptr failure) {
    if (--recordWork_ == 0) {
        for (QPushButton* button : recordButtons_)
            button->setEnabled(true);
        counting_->setEnabled(shown_.deck.has_value());
        offerGameCommands();
        undoButton_->setEnabled(!deleted_.empty());
        games_.table()->setEditTriggers(QAbstractItemView::DoubleClicked |
                                        QAbstractItemView::EditKeyPressed);
    }
    if (failure)
        errors_.run([failure] { std::rethrow_exception(failure); });
}

void GamesWindow::refresh() {
    readRecord(0);
}

void GamesWindow::readRecord(int gameRow, const std::string& game) {
    const std::uint64_t asked = ++asked_;
    auto view = std::make_shared<record::RecordView>();
    workOnRecord(
        game_, this, nullptr,
        [view, since = since(), deck = decks_.chosen(), version = versions_.chosen(),
         compared = comparisonAsked()](record::GameRecord& record) {
            *view = record::readView(record, since, deck, version, compared);
        },
        [this, view, asked, gameRow, game](std::exception_ptr failure) {
            // A newer reading is on its way: this one would show what the player left.
            if (asked != asked_)
                return;
            answered_ = asked;
            if (failure)
                errors_.run([failure] { std::rethrow_exception(failure); });
            else
                showView(std::move(*view), gameRow, game);
        });
}

std::optional<record::ComparisonAsked> GamesWindow::comparisonAsked() const {
    const std::optional<std::string> deck = decks_.chosen();
    const std::vector<std::string> decks = decks_.chosenTogether();
    if (deck && decks.size() == 2 && (decks[0] == *deck || decks[1] == *deck))
        return record::ComparisonAsked{record::ComparisonAsked::Of::Decks, *deck,
                                       decks[0] == *deck ? decks[1] : decks[0]};
    // The versions shown are the deck's the window showed: another deck's are not its own.
    const std::vector<std::string> versions = versions_.chosenTogether();
    if (deck && deck == shown_.deck && versions.size() == 2)
        return record::ComparisonAsked{record::ComparisonAsked::Of::Versions, versions[0],
                                       versions[1]};
    return std::nullopt;
}

void GamesWindow::countVersions(record::VersionsCounted::Which which) {
    if (!shown_.deck || recordWork_ > 0)
        return;
    record::VersionsCounted counted{which, {}};
    if (which == record::VersionsCounted::Which::Chosen) {
        for (const std::string& version : versions_.chosenTogether())
            counted.chosen.insert(version);
        if (counted.chosen.empty()) {
            // The box goes back to what the deck counts.
            counting_->showCounted(shown_);
            showStatus(tr("Choose the versions to count in the Versions tab first (Ctrl+click "
                          "for several)."));
            return;
        }
    }
    game_.record().keepVersionsCounted(*shown_.deck, counted);
    refresh();
}

void GamesWindow::showView(record::RecordView view, int gameRow, const std::string& game) {
    const bool decksWereCompared =
        shown_.comparison && shown_.comparison->asked.of == record::ComparisonAsked::Of::Decks;
    shown_ = std::move(view);
    filling_ = true;
    decks_.show(shown_, greyedText());
    versions_.show(shown_, greyedText());
    compared_->showComparison(shown_, greyedText(), decks_.chosenTogether().size(),
                              versions_.chosenTogether().size());
    counting_->showCounted(shown_);
    counting_->setEnabled(shown_.deck && recordWork_ == 0);
    if (shown_.comparison && shown_.comparison->asked.of == record::ComparisonAsked::Of::Decks &&
        !decksWereCompared)
        showStatus(tr("%1 and %2 are compared side by side in the Versions tab.")
                       .arg(utf8Text(shown_.comparison->asked.first),
                            utf8Text(shown_.comparison->asked.second)));
    chart_->showDeck(shown_);
    cards_.show(shown_, greyedText());
    matchups_->show(shown_, greyedText());
    games_.show(shown_, utf8Text(game_.sharedRecord().computerName()),
                game_.recordedStartCardRule());
    const int gameShown = game.empty() ? -1 : games_.rowOf(game);
    chooseGame(gameShown >= 0 ? gameShown : std::min(gameRow, games_.table()->rowCount() - 1));
    offerGameCommands();
    filling_ = false;
}

QColor GamesWindow::greyedText() const {
    return palette().color(QPalette::Disabled, QPalette::Text);
}

void GamesWindow::keepEdited(QTableWidgetItem* item) {
    if (recordWork_ > 0)
        return;
    const std::string game = games_.gameId(item->row());
    switch (item->column()) {
    case GameNote:
        game_.record().setNote(game, item->text().toStdString());
        showStatus(tr("Note kept."));
        break;
    case GameOpponent:
        game_.record().setOpponent(game, item->text().toStdString());
        showStatus(tr("Opponent kept."));
        // The matchups count it; the game stays chosen, wherever the table's order puts it.
        readRecord(item->row(), game);
        break;
    case GameWentFirst:
        game_.record().setWentFirst(game, games_.wentFirst(item->row()));
        showStatus(tr("Who went first kept."));
        readRecord(item->row(), game);
        break;
    default:
        break;
    }
}

int GamesWindow::shownGame() const {
    if (tabs_->currentWidget() != games_.table() ||
        !games_.table()->selectionModel()->hasSelection())
        return -1;
    return games_.table()->currentRow();
}

void GamesWindow::offerGameCommands() {
    // Not while the record's work runs: its end shows the record as it then stands.
    const bool shown = shownGame() >= 0 && recordWork_ == 0;
    deleteButton_->setEnabled(shown);
    deleteCommand_->setEnabled(shown);
    noteCommand_->setEnabled(shown);
}

void GamesWindow::chooseGame(int row) {
    if (row < 0 || row >= games_.table()->rowCount())
        return;
    // The keyboard stays in the column it was in (an opponent named, the next one's below it).
    const int column = games_.table()->currentColumn();
    games_.table()->setCurrentCell(row, column >= 0 ? column : int(GameNote));
    // The game's end stays in view however narrow the window: the row is found by it.
    games_.table()->scrollTo(games_.table()->model()->index(row, GameEnded));
}

void GamesWindow::deleteGame() {
    // Only a game the player sees chosen: never one chosen on a page out of sight.
    const int row = shownGame();
    if (row < 0 || recordWork_ > 0)
        return;
    // Another program may have deleted it first: then there is nothing to bring back.
    if (auto taken = game_.record().take(games_.gameId(row)))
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

void GamesWindow::showStatus(const QString& message) {
    status_->setText(message);
    platform::tellTextChanged(status_);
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
    game_.storeGamesWindowPlace(placeOf(*this));
    QWidget::closeEvent(event);
}

} // namespace zorvel
