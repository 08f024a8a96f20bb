/*
 * Fills four tables from one reading of the record: matchups by opponent, results by who went
 * first, the opponents met lately, and the deck's expected rate against them. The constructor lays
 * out the empty tables; show then stores both sets of matchups, refills the choice of deck and
 * fills everything. A change of that choice by the player runs only showMatchups, which works from
 * the stored sets without a new reading. The other two tables do not depend on the choice.
 */
#include "app/MatchupsTab.h"

#include "app/GamesTables.h"
#include "app/RecordCells.h"
#include "app/VersionsCounting.h"
#include "platform/SortedTable.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QObject>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace zorvel {
namespace {

// What the shares are over: one game is named as one.
QString mixHeading(int games, int named) {
    // No games and one game get sentences of their own, since the general one is worded for
    // several. With one game, named can only be 0 or 1.
    if (games == 0)
        return tr("What you meet: no games in this period");
    if (games == 1)
        return named == 1 ? tr("What you meet: the latest game of all decks, with an opponent "
                               "named")
                          : tr("What you meet: the latest game of all decks, with no opponent "
                               "named");
    return tr("What you meet: the latest %1 games of all decks, %2 with an opponent named")
        .arg(games)
        .arg(named);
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
    // Reached only by a value outside the enumeration; each listed column returns above.
    return {};
}

Heading sideHeading(MatchupColumn column) {
    // Only the first column differs from the matchups table, so the two tables share their other
    // headings and the cells that tallyRow makes.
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

Heading expectedHeading(ExpectedColumn column) {
    switch (column) {
    case ExpectedDeck:
        return {tr("Deck"), {}};
    case ExpectedWinRate:
        return {tr("Expected win rate"),
                tr("The deck's win rate against each opponent, weighted by its share of what you "
                   "met lately: it supposes the mix stays as it was.")};
    case ExpectedInterval:
        return {tr("95 % interval"), tr("Where the expected win rate lies with 95 % confidence, "
                                        "taking the mix as it was.")};
    case ExpectedCovered:
        return {tr("Of the mix met"),
                tr("The share of what you meet that the deck has played against: the opponents it "
                   "has not met are left out of its expected rate.")};
    case ExpectedGames:
        return {tr("Games"), tr("The deck's games against the opponents of the mix it has met.")};
    }
    return {};
}

// A row of games, won and the win rate with its interval, the rate greyed over too few games.
QList<QTableWidgetItem*> tallyRow(QTableWidgetItem* label, const record::Tally& tally,
                                  const QColor& greyed) {
    // Sized by the last column plus one and then filled by column name, so the order of the
    // assignments does not matter. putRate supplies the two cells left over, the rate and its
    // interval.
    QList<QTableWidgetItem*> cells(MatchupInterval + 1);
    cells[MatchupOpponent] = label;
    cells[MatchupGames] = platform::figureCell(QString::number(tally.games), tally.games);
    cells[MatchupWon] = platform::figureCell(QString::number(tally.won), tally.won);
    putRate(cells, MatchupRate, MatchupInterval, tally, greyed);
    return cells;
}

// The height of `table` with its heading, `rows` rows whole and, as a narrow window gives it,
// the scroll bar under them.
int heightOfRows(const QTableWidget* table, int rows) {
    // The frame counts twice, for top and bottom. With a heading of 25, a frame of 1, three rows
    // of 30 and a scroll bar of 15, the height is 25 + 2 + 90 + 15 = 132. The scroll bar's room is
    // counted even while it is hidden, so its appearing covers no row.
    return table->horizontalHeader()->sizeHint().height() + 2 * table->frameWidth() +
           rows * table->verticalHeader()->defaultSectionSize() +
           table->horizontalScrollBar()->sizeHint().height();
}

// A table of few rows as tall as its rows whole, no less and no more: the rest of the height
// goes to the tables beside it.
void fitHeightToRows(QTableWidget* table) {
    // Goes by the row count at the time of the call, so it has to follow setRowCount and be called
    // again after a refill.
    table->setFixedHeight(heightOfRows(table, table->rowCount()));
}

} // namespace

// Leaves the choice of deck and the tables without figures until the first call of show.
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
    // One line, cut where the column is narrow: its tooltip holds the whole of it.
    metHeading_ = new QLabel(this);
    metHeading_->setTextFormat(Qt::PlainText);
    // An ignored width keeps a long sentence from widening the whole right column: the label takes
    // what it is given.
    metHeading_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    met_ =
        headedTable(this, "RecordMet", tr("What you meet"), headingsOf(MetGames + 1, &metHeading));
    metHeading_->setBuddy(met_);
    expected_ = headedTable(this, "RecordExpected", tr("Expected against what you meet"),
                            headingsOf(ExpectedGames + 1, &expectedHeading));
    // This table has a single row for good; showExpected only replaces its cells.
    expected_->setRowCount(1);

    auto* whoseRow = new QHBoxLayout;
    whoseRow->addWidget(whoseLabel);
    whoseRow->addWidget(whose_);
    whoseRow->addStretch(1);
    auto* left = new QVBoxLayout;
    left->addLayout(whoseRow);
    // The stretch of 1 hands spare height to the matchups, and on the right to what is met, while
    // the tables under them keep their fixed height.
    left->addWidget(matchups_, 1);
    left->addWidget(sides_);
    auto* right = new QVBoxLayout;
    right->addWidget(metHeading_);
    right->addWidget(met_, 1);
    right->addWidget(expected_);
    // In a window lower or narrower than its tables need, the page scrolls: each table keeps a
    // heading and a row in sight, the few rows of who went first and the expected rate all of
    // theirs.
    auto* figures = new QWidget;
    auto* layout = new QHBoxLayout(figures);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(left, 1);
    layout->addLayout(right, 1);
    for (QTableWidget* table : {matchups_, met_})
        table->setMinimumHeight(heightOfRows(table, 1));
    // The three rows are those showMatchups fills: first, second and their difference. They are
    // set before the height is fitted, which would otherwise leave room for none.
    sides_->setRowCount(3);
    fitHeightToRows(sides_);
    fitHeightToRows(expected_);
    auto* scrolled = new QScrollArea(this);
    scrolled->setObjectName("RecordMatchupsScrolled");
    scrolled->setFrameShape(QFrame::NoFrame);
    // Lets the figures grow with the window; scrolling starts only below their minimum size.
    scrolled->setWidgetResizable(true);
    scrolled->setWidget(figures);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(scrolled);
    // The page chosen gives the keyboard to its figures.
    setFocusProxy(matchups_);

    // Any change of index that gets here counts as the player's choice, which is why show silences
    // the box while it refills it.
    connect(whose_, &QComboBox::currentIndexChanged, this, [this] {
        whoseChosen_ = true;
        showMatchups();
    });
}

// Can be called again with each new reading. The stored matchups and the colour must be set before
// showMatchups runs, as it reads them from the members.
void MatchupsTab::show(const record::RecordView& view, const QColor& greyed) {
    deckMatchups_ = view.matchups;
    everyDeckMatchups_ = view.everyDeckMatchups;
    greyed_ = greyed;
    // Named as the window names the deck and its version; the choice stays through readings.
    QString deck;
    if (view.deck)
        deck =
            tr("%1 (%2)").arg(utf8Text(*view.deck), view.version ? versionName(view, *view.version)
                                                                 : versionsCountedWords(view));
    // The deck unless the player chose otherwise: "All decks", alone on offer while there was
    // no deck, gives way to the deck once there is one.
    const int whose = whoseChosen_ ? whose_->currentData().toInt() : ChosenDeck;
    {
        // Clearing and adding items change the current index. Unblocked, the first fill would
        // already set whoseChosen_ and fix the default as if the player had picked it.
        const QSignalBlocker quiet(whose_);
        whose_->clear();
        if (view.deck)
            whose_->addItem(deck, ChosenDeck);
        whose_->addItem(tr("All decks"), EveryDeck);
        // Without a deck, looking for ChosenDeck gives -1, and the maximum turns that into index
        // 0, "All decks". With a deck, index 0 is the deck itself.
        whose_->setCurrentIndex(std::max(0, whose_->findData(whose)));
    }
    // Called outright because the blocked box did not report its new index.
    showMatchups();

    const record::OpponentMix& mix = view.mix;
    // With 20 games of which 3 have no opponent named, the heading speaks of the latest 20 games,
    // 17 with an opponent named.
    const int named = mix.games - mix.notNamed;
    metHeading_->setText(mixHeading(mix.games, named));
    metHeading_->setToolTip(metHeading_->text());
    {
        // The filling lasts to the end of this block, so it is over before the column is fitted to
        // its contents.
        std::optional<platform::TableFilling> filling(met_);
        met_->setRowCount(static_cast<int>(mix.shares.size()));
        for (int row = 0; row < static_cast<int>(mix.shares.size()); ++row) {
            const record::OpponentMix::Share& share = mix.shares[row];
            QList<QTableWidgetItem*> cells(MetGames + 1);
            cells[MetOpponent] = opponentCell(share.opponent, utf8Text(share.opponent));
            // Each figure goes in twice, as the text to show and as the plain number behind it.
            cells[MetShare] = platform::figureCell(percent(share.share), share.share);
            cells[MetGames] = platform::figureCell(QString::number(share.games), share.games);
            platform::setRow(met_, row, cells);
        }
    }
    platform::fitLongColumn(met_, MetOpponent, LongColumnCharacters);

    showExpected(view, deck);
}

void MatchupsTab::showExpected(const record::RecordView& view, const QString& deck) {
    const record::ExpectedRate& expected = view.expected;
    // A rate needs a deck and at least one opponent of the mix that it has played. Without that,
    // expected.rate stands for nothing.
    const bool met = view.deck && expected.covered > 0;
    QList<QTableWidgetItem*> cells(ExpectedGames + 1);
    cells[ExpectedDeck] = platform::textCell(deck);
    // The tooltip tells two reasons for a missing rate apart: no opponents named at all, or none
    // of them met by this deck. With no deck there is nothing to explain.
    if (view.deck && !met)
        cells[ExpectedDeck]->setToolTip(
            view.mix.shares.empty()
                ? tr("Name your opponents to see how a deck would fare against what you meet.")
                : tr("The deck has met none of these opponents: nothing to say of how it would "
                     "fare."));
    // The rate and its interval depend on met, the share covered and the games only on there being
    // a deck: for a deck that has met none of the mix, nothing covered is still a true figure.
    cells[ExpectedWinRate] =
        platform::figureCell(percent(expected.rate), figureIf(met, expected.rate));
    // A range has no single number, so its low end stands for it. The difference row in
    // showMatchups does the same.
    cells[ExpectedInterval] =
        platform::figureCell(rateRange(expected.interval), figureIf(met, expected.interval.low));
    cells[ExpectedCovered] = platform::figureCell(
        percent(expected.covered), figureIf(view.deck.has_value(), expected.covered));
    cells[ExpectedGames] = platform::figureCell(QString::number(expected.games),
                                                figureIf(view.deck.has_value(), expected.games));
    const QString tooFew = tr("Fewer than %1 games against a kind it weighs: too few to mean much")
                               .arg(record::CardEffect::FewGames);
    // Greyed only where a rate exists, so the warning about few games does not land on a cell that
    // says nothing.
    for (const int column : {ExpectedWinRate, ExpectedInterval})
        greyIf(met && expected.tooFewGames(), cells[column], greyed_, tooFew);
    std::optional<platform::TableFilling> filling(expected_);
    platform::setRow(expected_, 0, cells);
    // Ended by hand, since the height is fitted in this same scope and should come after the
    // filling.
    filling.reset();
    fitHeightToRows(expected_);
}

// Runs after each reading and after each choice, and rebuilds both left tables whole from the set
// chosen.
void MatchupsTab::showMatchups() {
    // A reference into the members, not a copy: it holds for this call, and the next show replaces
    // what it points to.
    const record::Matchups& shown =
        whose_->currentData().toInt() == EveryDeck ? everyDeckMatchups_ : deckMatchups_;
    {
        std::optional<platform::TableFilling> filling(matchups_);
        matchups_->setRowCount(static_cast<int>(shown.rows.size()));
        for (int row = 0; row < static_cast<int>(shown.rows.size()); ++row) {
            const record::MatchupRow& matchup = shown.rows[row];
            // An empty kind marks the games without an opponent named, which are kept as a row of
            // their own instead of being dropped.
            platform::setRow(
                matchups_, row,
                tallyRow(opponentCell(matchup.opponent, matchup.kind.empty()
                                                            ? tr("No opponent named")
                                                            : utf8Text(matchup.opponent)),
                         matchup.tally, greyed_));
        }
    }
    platform::fitLongColumn(matchups_, MatchupOpponent, LongColumnCharacters);

    const record::SideBySide& sides = shown.bySide;
    std::optional<platform::TableFilling> filling(sides_);
    sides_->setRowCount(3);
    platform::setRow(sides_, 0,
                     tallyRow(platform::textCell(tr("Went first")), sides.first, greyed_));
    platform::setRow(sides_, 1,
                     tallyRow(platform::textCell(tr("Went second")), sides.second, greyed_));
    // A difference of rates needs games on both sides: with 8 games going first and none going
    // second there is no second rate to subtract.
    const bool comparable = sides.first.games > 0 && sides.second.games > 0;
    const record::Interval range = sides.interval();
    QList<QTableWidgetItem*> difference(MatchupInterval + 1);
    difference[MatchupOpponent] = platform::textCell(tr("Difference"));
    difference[MatchupOpponent]->setToolTip(
        tr("Going first's win rate less going second's: a difference, not its cause."));
    // The counts stay blank in this row, as only the rates are compared.
    difference[MatchupGames] = platform::figureCell({}, std::nullopt);
    difference[MatchupWon] = platform::figureCell({}, std::nullopt);
    difference[MatchupRate] = platform::figureCell(signedPercent(sides.difference()),
                                                   figureIf(comparable, sides.difference()));
    difference[MatchupInterval] =
        platform::figureCell(signedRange(range), figureIf(comparable, range.low));
    // An interval from -5 % to 12 % holds zero and is greyed; one from 2 % to 14 % is not. An end
    // lying exactly on zero counts as holding it.
    const bool holdsZero = range.low <= 0 && range.high >= 0;
    // Too few games is named first where both reasons apply, since the interval then rests on
    // little anyway.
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
