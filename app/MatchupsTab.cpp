#include "app/MatchupsTab.h"

#include "app/GamesTables.h"
#include "app/RecordCells.h"
#include "platform/SortedTable.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QObject>
#include <QScrollBar>
#include <QVBoxLayout>

#include <optional>

namespace zorvel {
namespace {

QString tr(const char* text) {
    return QObject::tr(text);
}

Heading matchupHeading(MatchupColumn column) {
    switch (column) {
    case MatchupOpponent:
        return {tr("Opponent"), tr("The opponent's deck as you named it; names that differ only "
                                   "in case or blanks around them count as one.")};
    case MatchupGames:
        return {tr("Games"), {}};
    case MatchupWon:
        return {tr("Won"), {}};
    case MatchupRate:
        return {tr("Win rate"), tr("The share of these games won: it says how the games went, "
                                   "not why, and over few games it says little.")};
    case MatchupInterval:
        return {tr("95 % interval"),
                tr("Where the win rate would lie over many more such games, with 95 % "
                   "confidence, if these games are like those to come.")};
    }
    return {};
}

Heading sideHeading(MatchupColumn column) {
    if (column == MatchupOpponent)
        return {tr("Who went first"), tr("The games in which you said who began; the others "
                                         "count in neither row.")};
    return matchupHeading(column);
}

Heading metHeading(MetColumn column) {
    switch (column) {
    case MetOpponent:
        return {tr("Opponent"), {}};
    case MetShare:
        return {tr("Share"), tr("Its share of the latest games with an opponent named: what you "
                                "met lately, not a forecast of the next game.")};
    case MetGames:
        return {tr("Games"), {}};
    }
    return {};
}

// A row of games, won and the win rate with its interval, the rate greyed over too few games.
QList<QTableWidgetItem*> tallyRow(const QString& label, const record::Tally& tally,
                                  const QColor& greyed) {
    QList<QTableWidgetItem*> cells(MatchupInterval + 1);
    cells[MatchupOpponent] = platform::textCell(label);
    cells[MatchupGames] = platform::figureCell(QString::number(tally.games), tally.games);
    cells[MatchupWon] = platform::figureCell(QString::number(tally.won), tally.won);
    putRate(cells, MatchupRate, MatchupInterval, tally, greyed);
    return cells;
}

// A table no taller than its rows whole: the rest of the height goes to the tables beside it.
void fitHeightToRows(QTableWidget* table) {
    int height = table->horizontalHeader()->sizeHint().height() + 2 * table->frameWidth();
    for (int row = 0; row < table->rowCount(); ++row)
        height += table->rowHeight(row);
    table->setMaximumHeight(height + table->horizontalScrollBar()->sizeHint().height());
}

} // namespace

MatchupsTab::MatchupsTab(QWidget* parent) : QWidget(parent) {
    setObjectName("RecordMatchupsPage");
    whose_ = new QComboBox(this);
    whose_->setObjectName("RecordMatchupsOf");
    auto* whoseLabel = new QLabel(tr("Matchups &of:"), this);
    whoseLabel->setBuddy(whose_);
    matchups_ = headedTable(this, "RecordMatchups", tr("Matchups"),
                            headingsOf(MatchupInterval + 1, &matchupHeading));
    sides_ = headedTable(this, "RecordSides", tr("Who went first"),
                         headingsOf(MatchupInterval + 1, &sideHeading));
    metHeading_ = new QLabel(this);
    metHeading_->setTextFormat(Qt::PlainText);
    metHeading_->setWordWrap(true);
    met_ =
        headedTable(this, "RecordMet", tr("What you meet"), headingsOf(MetGames + 1, &metHeading));
    metHeading_->setBuddy(met_);
    expected_ = new QLabel(this);
    expected_->setObjectName("RecordExpected");
    expected_->setTextFormat(Qt::PlainText);
    expected_->setWordWrap(true);
    expected_->setToolTip(
        tr("The deck's win rate against each opponent, weighted by its share of what you met "
           "lately: it supposes the mix stays as it was, and leaves out opponents the deck has "
           "not met."));
    expected_->setFocusPolicy(Qt::TabFocus);
    expected_->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);

    auto* whoseRow = new QHBoxLayout;
    whoseRow->addWidget(whoseLabel);
    whoseRow->addWidget(whose_);
    whoseRow->addStretch(1);
    auto* left = new QVBoxLayout;
    left->addLayout(whoseRow);
    left->addWidget(matchups_, 1);
    left->addWidget(sides_);
    auto* right = new QVBoxLayout;
    right->addWidget(metHeading_);
    right->addWidget(met_, 1);
    right->addWidget(expected_);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(left, 3);
    layout->addLayout(right, 2);
    // As low as the other pages let the window be: a heading and a row of each table in sight.
    for (QTableWidget* table : {matchups_, sides_, met_})
        table->setMinimumHeight(table->horizontalHeader()->sizeHint().height() +
                                table->verticalHeader()->defaultSectionSize() +
                                2 * table->frameWidth());
    // The page chosen gives the keyboard to its figures.
    setFocusProxy(matchups_);

    connect(whose_, &QComboBox::currentIndexChanged, this, [this] { showMatchups(); });
}

void MatchupsTab::show(const record::RecordView& view, const QColor& greyed) {
    deckMatchups_ = view.matchups;
    everyDeckMatchups_ = view.everyDeckMatchups;
    greyed_ = greyed;
    // Named as the window names the deck and its version; the choice stays through readings.
    QString deck;
    if (view.deck)
        deck = view.version
                   ? tr("%1, %2").arg(utf8Text(*view.deck), versionName(view, *view.version))
                   : tr("%1, all versions").arg(utf8Text(*view.deck));
    const int whose = whose_->currentIndex() < 0 ? ChosenDeck : whose_->currentIndex();
    {
        const QSignalBlocker quiet(whose_);
        whose_->clear();
        if (view.deck)
            whose_->addItem(deck, ChosenDeck);
        whose_->addItem(tr("All decks"), EveryDeck);
        whose_->setCurrentIndex(std::max(0, whose_->findData(whose)));
    }
    showMatchups();

    const record::OpponentMix& mix = view.mix;
    const int named = mix.games - mix.notNamed;
    metHeading_->setText(mix.games == 0
                             ? tr("What you meet: no games in this period.")
                             : tr("What you meet, of all decks: the latest %1 games, %2 with an "
                                  "opponent named.")
                                   .arg(mix.games)
                                   .arg(named));
    {
        std::optional<platform::TableFilling> filling(met_);
        met_->setRowCount(static_cast<int>(mix.shares.size()));
        for (int row = 0; row < static_cast<int>(mix.shares.size()); ++row) {
            const record::OpponentMix::Share& share = mix.shares[row];
            QList<QTableWidgetItem*> cells(MetGames + 1);
            cells[MetOpponent] = platform::textCell(utf8Text(share.opponent));
            cells[MetShare] = platform::figureCell(percent(share.share), share.share);
            cells[MetGames] = platform::figureCell(QString::number(share.games), share.games);
            platform::setRow(met_, row, cells);
        }
    }

    const record::ExpectedRate& expected = view.expected;
    QString said;
    if (!view.deck || named == 0)
        said = tr("Name your opponents to see how a deck would fare against what you meet.");
    else if (expected.covered == 0)
        said = tr("%1 has met none of these opponents: nothing to say of how it would fare.")
                   .arg(deck);
    else
        said = tr("%1 against this mix: %2 (95 % interval %3 to %4), over %5 games against "
                  "opponents that make up %6 of it.")
                   .arg(deck, percent(expected.rate), percent(expected.interval.low),
                        percent(expected.interval.high))
                   .arg(expected.games)
                   .arg(percent(expected.covered));
    if (view.deck && expected.covered > 0 && expected.tooFewGames())
        said += " " +
                tr("Fewer than %1 games: too few to mean much.").arg(record::CardEffect::FewGames);
    expected_->setText(said);
    QPalette shade = palette();
    if (view.deck && expected.covered > 0 && expected.tooFewGames())
        shade.setColor(QPalette::WindowText, greyed);
    expected_->setPalette(shade);
}

void MatchupsTab::showMatchups() {
    const record::Matchups& shown =
        whose_->currentData().toInt() == EveryDeck ? everyDeckMatchups_ : deckMatchups_;
    {
        std::optional<platform::TableFilling> filling(matchups_);
        matchups_->setRowCount(static_cast<int>(shown.rows.size()));
        for (int row = 0; row < static_cast<int>(shown.rows.size()); ++row) {
            const record::MatchupRow& matchup = shown.rows[row];
            platform::setRow(matchups_, row,
                             tallyRow(matchup.kind.empty() ? tr("No opponent named")
                                                           : utf8Text(matchup.opponent),
                                      matchup.tally, greyed_));
        }
    }
    platform::fitLongColumn(matchups_, MatchupOpponent, LongColumnCharacters);

    const record::SideBySide& sides = shown.bySide;
    std::optional<platform::TableFilling> filling(sides_);
    sides_->setRowCount(3);
    platform::setRow(sides_, 0, tallyRow(tr("Went first"), sides.first, greyed_));
    platform::setRow(sides_, 1, tallyRow(tr("Went second"), sides.second, greyed_));
    const bool comparable = sides.first.games > 0 && sides.second.games > 0;
    const record::Interval range = sides.interval();
    QList<QTableWidgetItem*> difference(MatchupInterval + 1);
    difference[MatchupOpponent] = platform::textCell(tr("Difference"));
    difference[MatchupOpponent]->setToolTip(
        tr("Going first's win rate less going second's: a difference, not its cause."));
    difference[MatchupGames] = platform::figureCell({}, std::nullopt);
    difference[MatchupWon] = platform::figureCell({}, std::nullopt);
    difference[MatchupRate] = platform::figureCell(signedPercent(sides.difference()),
                                                   figureIf(comparable, sides.difference()));
    difference[MatchupInterval] =
        platform::figureCell(signedRange(range), figureIf(comparable, range.low));
    const bool holdsZero = range.low <= 0 && range.high >= 0;
    const QString why =
        sides.tooFewGames()
            ? tr("Fewer than %1 games first or second: too few to mean much")
                  .arg(record::CardEffect::FewGames)
            : tr("The interval holds zero: no sign yet that going first changes the result");
    for (const int column : {MatchupRate, MatchupInterval})
        greyIf(sides.tooFewGames() || holdsZero, difference[column], greyed_, why);
    platform::setRow(sides_, 2, difference);
    filling.reset();
    fitHeightToRows(sides_);
}

} // namespace zorvel
