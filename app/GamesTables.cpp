/*
 * Fills the four tables of the record window, decks, versions, cards and games, from one
 * RecordView, and reads back from them what the player chose. Each filling sets the row count,
 * builds a row of cells and hands it to the table while a TableFilling is held. Rows can be sorted
 * into another order, so decks, versions and games keep their identity in a cell under
 * IdentityRole, and the readers go by that and not by the row's place or its shown text. The
 * decks' and versions' tables also take note of the choice before filling and restore it once the
 * filling has ended.
 */
#include "app/GamesTables.h"

#include "app/GameCellEditors.h"
#include "app/RecordCells.h"
#include "app/VersionsCounting.h"
#include "deck/AutoDraw.h"
#include "platform/PlainToolTip.h"
#include "platform/SortedTable.h"

#include <QObject>
#include <QStringList>

#include <algorithm>

namespace zorvel {
namespace {

// The constructor asks for DeckLastPlayed + 1 headings and each row holds as many cells, so a
// column added after DeckLastPlayed must change both counts. The switch names its columns with no
// default; the empty heading after it serves a value outside them.
Heading deckHeading(DeckColumn column) {
    switch (column) {
    case DeckName:
        return {tr("Deck"), {}};
    case DeckGames:
        return {tr("Games"), {}};
    case DeckWon:
        return {tr("Won"), {}};
    case DeckLost:
        return {tr("Lost"), {}};
    case DeckRate:
        return {tr("Win rate"), {}};
    case DeckInterval:
        return {tr("95 % interval"), {}};
    case DeckLastPlayed:
        return {tr("Last played"), {}};
    }
    return {};
}

// The columns from the games to the interval carry the same headings as in the decks' table, since
// putTally fills both from a deck's or a version's tally.
Heading versionHeading(VersionColumn column) {
    switch (column) {
    case VersionName:
        return {tr("Version"), {}};
    case VersionGames:
        return {tr("Games"), {}};
    case VersionWon:
        return {tr("Won"), {}};
    case VersionLost:
        return {tr("Lost"), {}};
    case VersionRate:
        return {tr("Win rate"), {}};
    case VersionInterval:
        return {tr("95 % interval"), {}};
    case VersionFirstPlayed:
        return {tr("First played"), {}};
    case VersionAdded:
        return {tr("Added"), {}};
    case VersionRemoved:
        return {tr("Removed"), {}};
    }
    return {};
}

// A group's row stands among the cards' and reads as theirs: its need met is a card drawn.
Heading cardHeading(CardColumn column) {
    // Shared by the difference and its interval, as both speak of the same comparison between
    // games with the card drawn and games without.
    const QString hint =
        tr("Longer games draw more cards, so a card drawn more often in won games may only mean "
           "that those games lasted longer: the difference is a hint, not a proof.");
    switch (column) {
    case CardName:
        return {tr("Card"), {}};
    case CardDrawnIn:
        return {tr("Drawn in"),
                tr("The games in which the card was drawn (for a group: its need met)")};
    case CardRateDrawn:
        return {tr("Win rate when drawn"), tr("The win rate of the games in which the card was "
                                              "drawn (for a group: its need met)")};
    case CardRateNotDrawn:
        return {tr("Win rate when not drawn"),
                tr("The win rate of the games in which the card was not drawn (for a group: its "
                   "need not met)")};
    case CardDifference:
        return {tr("Difference"), hint};
    case CardInterval:
        return {tr("95 % interval"), hint};
    }
    return {};
}

Heading gameHeading(GameColumn column) {
    switch (column) {
    case GameEnded:
        return {tr("Ended"), {}};
    case GameResult:
        return {tr("Result"), {}};
    case GameOpponent:
        return {tr("Opponent"), tr("The opponent's deck in your own words (F2 names it)")};
    case GameWentFirst:
        return {tr("Went first"), tr("Who began the game (F2 says it)")};
    case GameVersion:
        return {tr("Version"), {}};
    case GameComputer:
        return {tr("Computer"), {}};
    case GameNote:
        return {tr("Note"), {}};
    case GameCardsDrawn:
        return {tr("Cards drawn"), tr("The cards drawn during the game, then the start-of-game "
                                      "cards")};
    }
    return {};
}

// "Group: Openers (at least 2)", "Group: Expensive (at most 1 by turn 3)"; a need that changed
// between games as "at least 1 to 2"; where the group had other plans in other games, its cards
// tell this one apart: "Group: Finishers (at least 1): Moss Giant".
QString groupLabel(const record::GroupEffect& group, bool ofSeveralPlans) {
    // Built up piece by piece: the words "at least" with a least need of 1, a most need of 2 and a
    // deadline of 3 give "at least 1 to 2 by turn 3". Equal needs leave one number, and a deadline
    // of 0 leaves out the turn.
    QString plan = QString::fromStdString(conditionWords(group.condition)) + " " +
                   QString::number(group.leastNeed);
    if (group.leastNeed != group.mostNeed)
        plan += " to " + QString::number(group.mostNeed);
    if (group.deadline > 0)
        plan += " by turn " + QString::number(group.deadline);
    // Both texts go in by one call of arg, so a "%2" within a group's name stays as written and is
    // not taken for the plan's place.
    QString label = QObject::tr("Group: %1 (%2)").arg(utf8Text(group.card), plan);
    if (ofSeveralPlans) {
        QStringList cards;
        for (const std::string& card : group.cards)
            cards << utf8Text(card);
        label += ": " + cards.join(", ");
    }
    return label;
}

// A card's row of the cards' table, or a group's, where "drawn" reads as its need met. Each
// figure that means little is greyed and says why: a rate over too few games, a difference
// that tells nothing; the name and the count stand as they are.
QList<QTableWidgetItem*> effectRow(const record::CardEffect& effect, const QString& label,
                                   const QColor& greyed, const QString& tooFewGames,
                                   const QString& holdsZero) {
    const record::Interval range = effect.differenceInterval();
    // The list starts as null pointers, one for each column up to CardInterval, and every one of
    // them is set below. A new column needs its cell here too.
    QList<QTableWidgetItem*> items(CardInterval + 1);
    items[CardName] = platform::textCell(label);
    items[CardDrawnIn] =
        platform::figureCell(QString::number(effect.drawn.games), effect.drawn.games);
    // A rate over no games is no real figure, so the number behind the text passes through
    // figureIf, which is told whether there were games at all. The rate when not drawn is treated
    // alike, on its own count.
    items[CardRateDrawn] = platform::figureCell(
        percent(effect.drawn.rate()), figureIf(effect.drawn.games > 0, effect.drawn.rate()));
    items[CardRateNotDrawn] =
        platform::figureCell(percent(effect.notDrawn.rate()),
                             figureIf(effect.notDrawn.games > 0, effect.notDrawn.rate()));
    items[CardDifference] = platform::figureCell(
        signedPercent(effect.difference()), figureIf(effect.comparable(), effect.difference()));
    // An interval has two ends but one figure behind its text, the low one: a range from -5 to +12
    // goes by its -5.
    items[CardInterval] =
        platform::figureCell(signedRange(range), figureIf(effect.comparable(), range.low));
    // Each rate is judged by its own games. A card drawn in plenty of games but missing from fewer
    // than FewGames keeps its first rate plain and has the second greyed.
    greyIf(effect.drawn.games < record::CardEffect::FewGames, items[CardRateDrawn], greyed,
           tooFewGames);
    greyIf(effect.notDrawn.games < record::CardEffect::FewGames, items[CardRateNotDrawn], greyed,
           tooFewGames);
    // Too few games comes before an interval that holds zero, as it is the more basic reason. The
    // text matters just where the effect is not telling, since greyIf below is given that
    // condition for both cells.
    const QString& why = effect.tooFewGames() ? tooFewGames : holdsZero;
    for (const int column : {CardDifference, CardInterval})
        greyIf(!effect.telling(), items[column], greyed, why);
    return items;
}

} // namespace

// The number is the version's place among all the view's versions, counted from 1, so the third is
// "Version 3" even where the table leaves out an earlier one without games. A digest that is not
// among them is shown as it stands, so the caller still gets a name for it.
QString versionName(const record::RecordView& view, const std::string& digest) {
    for (std::size_t index = 0; index < view.versions.size(); ++index)
        if (view.versions[index].version == digest)
            return QObject::tr("Version %1").arg(index + 1);
    return utf8Text(digest);
}

DecksTable::DecksTable(QWidget* parent)
    : table_(headedTable(parent, "RecordDecks", tr("Decks"),
                         headingsOf(DeckLastPlayed + 1, &deckHeading))) {
    // Two decks chosen together are compared; the rest of the window follows the current one.
    table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
}

void DecksTable::show(const record::RecordView& view, const QColor& greyed) {
    // The decks the player chose stay chosen, however many.
    const TableChoice choice = choiceOf(table_);
    // Held in an optional so that it can be ended by hand before the function returns: the choice
    // is restored after that, when the rows have their final places.
    std::optional<platform::TableFilling> filling(table_);
    table_->setRowCount(static_cast<int>(view.decks.size()));
    // The first row is the one to fall back on where the view names no deck, or one that is not in
    // the list.
    int chosenRow = 0;
    for (int row = 0; row < static_cast<int>(view.decks.size()); ++row) {
        const record::DeckSummary& deck = view.decks[row];
        QList<QTableWidgetItem*> cells(DeckLastPlayed + 1);
        // The name as the record holds it: a name the window shows in other letters still
        // finds its games.
        cells[DeckName] = platform::textCell(utf8Text(deck.name));
        cells[DeckName]->setData(IdentityRole, QByteArray::fromStdString(deck.name));
        // The counting is looked up by the deck's index, so countedOfDecks must run in step with
        // decks and be as long. A deck that counts all its versions needs no tip.
        if (const auto which = view.countedOfDecks[row].which;
            which != record::VersionsCounted::Which::AllVersions)
            cells[DeckName]->setToolTip(platform::plainToolTip(
                (which == record::VersionsCounted::Which::SinceLastChange
                     ? QObject::tr("%1: its figures count its games since its last change")
                     : QObject::tr("%1: its figures count the versions chosen for it"))
                    .arg(utf8Text(deck.name))));
        // The tally's cells begin at DeckGames; the won, lost, rate and interval cells are set
        // nowhere else in this loop.
        putTally(cells, DeckGames, deck.tally, greyed);
        cells[DeckLastPlayed] = platform::textCell(whenPlayed(deck.lastPlayed));
        platform::setRow(table_, row, cells);
        if (view.deck && deck.name == *view.deck)
            chosenRow = row;
    }
    // The item is kept, not its row number: a deck filled in at row 4 may stand at row 0 after
    // sorting, and the item then tells its new row. An empty table has no item, and nothing is
    // chosen again.
    QTableWidgetItem* chosenItem = table_->item(chosenRow, DeckName);
    filling.reset();
    if (chosenItem)
        chooseAgain(table_, choice, chosenItem->row());
}

// Gives the followed row's deck by its stored name, byte for byte, which may differ from the text
// shown. There is none where no row is followed or the row has no name cell yet.
std::optional<std::string> DecksTable::chosen() const {
    const int row = followedRow(table_);
    if (row < 0 || !table_->item(row, DeckName))
        return std::nullopt;
    return table_->item(row, DeckName)->data(IdentityRole).toByteArray().toStdString();
}

// Unlike the single choice, this reads the name cells without a check, so it counts on each chosen
// row having been filled.
std::vector<std::string> DecksTable::chosenTogether() const {
    std::vector<std::string> decks;
    for (const int row : rowsChosen(table_))
        decks.push_back(
            table_->item(row, DeckName)->data(IdentityRole).toByteArray().toStdString());
    return decks;
}

VersionsTable::VersionsTable(QWidget* parent)
    : table_(headedTable(parent, "RecordVersions", tr("Versions of the deck"),
                         headingsOf(VersionRemoved + 1, &versionHeading))) {
    // Two versions chosen together are compared, and the ones chosen may be those that count.
    table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
}

void VersionsTable::show(const record::RecordView& view, const QColor& greyed) {
    const std::vector<record::VersionSummary>& versions = view.versions;
    // The versions the player chose stay chosen, however many.
    const TableChoice choice = choiceOf(table_);
    std::optional<platform::TableFilling> filling(table_);
    // The first row stands for every version of the deck; then each version with games in the
    // period, named by its place among all the deck's versions.
    const auto shownVersions =
        std::count_if(versions.begin(), versions.end(), [](const record::VersionSummary& version) {
            return version.tally.games > 0;
        });
    // One row more than the versions with games, for the row that sums them up: five versions, two
    // of them without games, make four rows. Without a deck the table is empty.
    table_->setRowCount(view.deck ? static_cast<int>(shownVersions) + 1 : 0);
    int chosenRow = 0;
    int versionRow = 0;
    if (view.deck) {
        // This row stops at the interval, since first played, added and removed belong to a single
        // version. It also gets no IdentityRole, which is how the readers below tell it from a
        // version.
        QList<QTableWidgetItem*> cells(VersionInterval + 1);
        const auto which = view.counted.which;
        cells[VersionName] = platform::textCell(
            which == record::VersionsCounted::Which::AllVersions       ? tr("All versions")
            : which == record::VersionsCounted::Which::SinceLastChange ? tr("Since the last change")
                                                                       : tr("The versions chosen"));
        cells[VersionName]->setToolTip(countingLine(view));
        putTally(cells, VersionGames, view.countedTally, greyed);
        platform::setRow(table_, 0, cells);
    }
    // Two counters run here: index over all versions, versionRow over those shown, starting after
    // the summing row. If the second of three versions has no games, the third stands in row 2 and
    // is still called "Version 3".
    for (int index = 0; index < static_cast<int>(versions.size()); ++index) {
        const record::VersionSummary& version = versions[index];
        if (version.tally.games == 0)
            continue;
        ++versionRow;
        QList<QTableWidgetItem*> cells(VersionRemoved + 1);
        QTableWidgetItem* name = platform::textCell(versionName(view, version.version));
        name->setToolTip(utf8Text(version.listText));
        name->setData(IdentityRole, utf8Text(version.version));
        // Sorted by number, since by text "Version 10" would come before "Version 2".
        platform::sortBy(name, index + 1);
        cells[VersionName] = name;
        putTally(cells, VersionGames, version.tally, greyed);
        cells[VersionFirstPlayed] = platform::textCell(whenPlayed(version.firstPlayed));
        cells[VersionAdded] = platform::textCell(joined(version.added));
        cells[VersionRemoved] = platform::textCell(joined(version.removed));
        platform::setRow(table_, versionRow, cells);
        // Where the view names no version, or one without games in the period, chosenRow stays 0
        // and the summing row is taken.
        if (view.version && version.version == *view.version)
            chosenRow = versionRow;
    }
    platform::fitLongColumn(table_, VersionAdded, LongColumnCharacters);
    // Found again once sorted.
    QTableWidgetItem* chosenItem = table_->item(chosenRow, VersionName);
    filling.reset();
    if (chosenItem)
        chooseAgain(table_, choice, chosenItem->row());
}

std::optional<std::string> VersionsTable::chosen() const {
    const int row = followedRow(table_);
    if (row < 0 || !table_->item(row, VersionName))
        return std::nullopt;
    const QString digest = table_->item(row, VersionName)->data(IdentityRole).toString();
    // The summing row holds no digest, so following it gives none, just as following no row does:
    // callers read both as no single version chosen.
    return digest.isEmpty() ? std::nullopt : std::optional(digest.toStdString());
}

// The summing row drops out here, so the result can be shorter than the number of rows chosen, and
// is empty where that row alone is chosen.
std::vector<std::string> VersionsTable::chosenTogether() const {
    std::vector<std::string> digests;
    for (const int row : rowsChosen(table_))
        if (const QString digest = table_->item(row, VersionName)->data(IdentityRole).toString();
            !digest.isEmpty())
            digests.push_back(digest.toStdString());
    return digests;
}

CardsTable::CardsTable(QWidget* parent)
    : table_(headedTable(parent, "RecordCards", tr("Cards of the deck"),
                         headingsOf(CardInterval + 1, &cardHeading))) {}

void CardsTable::show(const record::RecordView& view, const QColor& greyed) {
    const std::vector<record::GroupEffect>& groups = view.groupEffects;
    // Left to end with the function: no choice is restored here, so nothing has to wait for the
    // rows' final places.
    std::optional<platform::TableFilling> filling(table_);
    table_->setRowCount(static_cast<int>(groups.size() + view.cards.size()));
    const QString groupTooFew =
        QObject::tr("Fewer than %1 games with its need met or not met: too few to mean much")
            .arg(record::CardEffect::FewGames);
    const QString groupHoldsZero =
        tr("The interval holds zero: no sign yet that meeting the need changes the result");
    const QString cardTooFew =
        QObject::tr("Fewer than %1 games with it drawn or not drawn: too few to mean much")
            .arg(record::CardEffect::FewGames);
    const QString cardHoldsZero =
        tr("The interval holds zero: no sign yet that the card changes the result");
    // One counter runs on through both loops: with two groups, the cards begin at row 2. Together
    // the loops fill exactly the rows set above.
    int row = 0;
    // The count of effects with the same group number includes the group itself, so more than 1
    // means another plan of that group is in the table, and each of them then lists its cards.
    for (const record::GroupEffect& group : groups)
        platform::setRow(
            table_, row++,
            effectRow(group,
                      groupLabel(group, std::count_if(groups.begin(), groups.end(),
                                                      [&group](const record::GroupEffect& other) {
                                                          return other.number == group.number;
                                                      }) > 1),
                      greyed, groupTooFew, groupHoldsZero));
    for (const record::CardEffect& card : view.cards)
        platform::setRow(table_, row++,
                         effectRow(card, utf8Text(card.card), greyed, cardTooFew, cardHoldsZero));
    // A group's name, plan and cards stand in its row's first cell: capped, so that its figures
    // stay in view.
    platform::fitLongColumn(table_, CardName, LongColumnCharacters);
}

GamesTable::GamesTable(QWidget* parent)
    : table_(headedTable(parent, "RecordGames", tr("Games of the deck"),
                         headingsOf(GameCardsDrawn + 1, &gameHeading))) {
    // F2 or a double click edits the note, which the row's keyboard place starts on, or the
    // opponent or who went first.
    table_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    // Kept in a member because each filling hands it new names. A view does not own its delegates,
    // so the table is given as parent to both and deletes them with itself.
    opponents_ = new OpponentEditing(table_);
    table_->setItemDelegateForColumn(GameOpponent, opponents_);
    table_->setItemDelegateForColumn(GameWentFirst, new WentFirstEditing(table_));
}

void GamesTable::show(const record::RecordView& view, const QString& thisComputer,
                      const StartCardRule& isStartCard) {
    const std::vector<record::GameSummary>& games = view.games;
    // The opponents every deck met in the period, the most met first.
    QStringList opponents;
    for (const record::MatchupRow& met : view.everyDeckMatchups.rows)
        if (!met.kind.empty())
            opponents << utf8Text(met.opponent);
    // An editor copies the names into its completer when it opens, so the new list reaches the
    // editors opened from now on, not one already open.
    opponents_->offer(opponents);
    std::optional<platform::TableFilling> filling(table_);
    table_->setRowCount(static_cast<int>(games.size()));
    // setFlags replaces all of a cell's flags, so selectable and enabled must be named again
    // beside editable, or the cell could be neither chosen nor edited. Opponent, who went first
    // and note receive these flags.
    constexpr Qt::ItemFlags Editable =
        Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
    for (int row = 0; row < static_cast<int>(games.size()); ++row) {
        const record::GameSummary& game = games[row];
        QList<QTableWidgetItem*> cells(GameCardsDrawn + 1);
        cells[GameEnded] = platform::textCell(whenPlayed(game.ended));
        // The first cell carries the game's id, which gameId and rowOf read back, so it must stay
        // in this column or change in all three places.
        cells[GameEnded]->setData(IdentityRole, utf8Text(game.id));
        cells[GameResult] = platform::textCell(game.won ? tr("won") : tr("lost"));
        cells[GameOpponent] = opponentCell(game.opponent, utf8Text(game.opponent));
        cells[GameOpponent]->setFlags(Editable);
        cells[GameWentFirst] = platform::textCell(wentFirstText(game.wentFirst));
        // The answer is kept beside its text because the text is translated, and blank where
        // nothing was said. The cell's editor and wentFirst both read this value.
        cells[GameWentFirst]->setData(WentFirstRole, int(game.wentFirst));
        cells[GameWentFirst]->setFlags(Editable);
        cells[GameVersion] = platform::textCell(versionName(view, game.version));
        // A game that names no computer is shown under the name passed in for this one, so the
        // cell does not stay blank on that account.
        cells[GameComputer] =
            platform::textCell(game.computer.empty() ? thisComputer : utf8Text(game.computer));
        cells[GameNote] = platform::textCell(utf8Text(game.note));
        cells[GameNote]->setFlags(Editable);
        cells[GameCardsDrawn] =
            platform::textCell(joined(drawnInPlayFirst(game.drawn, isStartCard)));
        platform::setRow(table_, row, cells);
    }
    // A long name leaves the columns after it in view; its tooltip holds it whole.
    platform::fitLongColumn(table_, GameOpponent, LongColumnCharacters);
    platform::fitLongColumn(table_, GameNote, LongColumnCharacters);
}

// The row must be a filled one, as its cell is used without a check; rowOf keeps to this by
// staying below the row count.
std::string GamesTable::gameId(int row) const {
    return table_->item(row, GameEnded)->data(IdentityRole).toString().toStdString();
}

// Searches row by row, since sorting can move a game. The row found holds until the table is next
// sorted or filled, and -1 says the game is not in it.
int GamesTable::rowOf(const std::string& gameId) const {
    for (int row = 0; row < table_->rowCount(); ++row)
        if (this->gameId(row) == gameId)
            return row;
    return -1;
}

// Takes the stored answer and not the shown text; like gameId, it needs a filled row.
record::WentFirst GamesTable::wentFirst(int row) const {
    return record::WentFirst(table_->item(row, GameWentFirst)->data(WentFirstRole).toInt());
}

} // namespace zorvel
