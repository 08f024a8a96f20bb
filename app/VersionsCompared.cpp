/*
 * Shows two versions or two decks side by side as a heading, two labels of cards and a table, or,
 * without a comparison, a hint on what to choose. The constructor builds the widgets once, and
 * showComparison refills them from the view it is given. Each table row comes from comparedRow,
 * which fills both sides' cells through putSide and greys a difference that says little. The code
 * leans on the order of the column enum: a side's games, rate and interval must stay next to each
 * other.
 */
#include "app/VersionsCompared.h"

#include "app/GamesTables.h"
#include "app/RecordCells.h"
#include "platform/PlainToolTip.h"
#include "platform/SortedTable.h"

#include <QVBoxLayout>

#include <optional>

namespace zorvel {
namespace {

// Both sides share their headings here because their names are not known yet. showComparison
// replaces these, and the heading of the difference, with texts that name the sides; only the
// first and last columns keep what is given here.
Heading comparedHeading(ComparedColumn column) {
    switch (column) {
    case ComparedOver:
        return {tr("Games counted"), {}};
    case ComparedFirstGames:
    case ComparedSecondGames:
        return {tr("Games"), {}};
    case ComparedFirstRate:
    case ComparedSecondRate:
        return {tr("Win rate"), {}};
    case ComparedFirstInterval:
    case ComparedSecondInterval:
        return {tr("95 % interval"), {}};
    case ComparedDifference:
        return {tr("Difference"), {}};
    case ComparedDifferenceInterval:
        return {tr("95 % interval of the difference"), {}};
    }
    return {};
}

// A side's games, win rate and its interval, from the column `first`.
void putSide(QList<QTableWidgetItem*>& row, int first, const record::Tally& tally,
             const QColor& greyed) {
    row[first] = platform::figureCell(QString::number(tally.games), tally.games);
    // The rate and the interval go into the two columns after the games, so `first` has to be a
    // side's games column: ComparedSecondGames is 4, and the cells land in 4, 5 and 6.
    putRate(row, first + 1, first + 2, tally, greyed);
}

QList<QTableWidgetItem*> comparedRow(const QString& over, const record::SideBySide& sides,
                                     const QColor& greyed) {
    // The last enumerator plus one makes nine cells, null until filled: putSide fills 1 to 3 and 4
    // to 6, the other assignments 0, 7 and 8. A column added to the enum needs its cell here too.
    QList<QTableWidgetItem*> row(ComparedDifferenceInterval + 1);
    row[ComparedOver] = platform::textCell(over);
    putSide(row, ComparedFirstGames, sides.first, greyed);
    putSide(row, ComparedSecondGames, sides.second, greyed);
    // A difference needs a rate on both sides. With 0 games on either, the two difference cells
    // get empty text and are not greyed.
    const bool both = sides.first.games > 0 && sides.second.games > 0;
    const record::Interval range = sides.interval();
    row[ComparedDifference] = platform::figureCell(
        both ? signedPercent(sides.difference()) : QString(), figureIf(both, sides.difference()));
    // A range has two ends but a cell takes one figure, so the low bound stands for the whole
    // interval.
    row[ComparedDifferenceInterval] =
        platform::figureCell(both ? signedRange(range) : QString(), figureIf(both, range.low));
    // The bounds themselves count: -3 to 9 holds zero and so does 0 to 8, while 2 to 12 does not.
    const bool holdsZero = range.low <= 0 && range.high >= 0;
    // Too few games is the reason given even when the interval also holds zero, so a greyed cell
    // explains itself with one text.
    const QString why =
        sides.tooFewGames()
            ? QObject::tr("Fewer than %1 games on either side: too few to mean much")
                  .arg(record::CardEffect::FewGames)
            : tr("The interval holds zero: no sign yet that the two differ");
    for (const int column : {ComparedDifference, ComparedDifferenceInterval})
        greyIf(both && (sides.tooFewGames() || holdsZero), row[column], greyed, why);
    return row;
}

// An empty list becomes a word, so that the label's sentence does not break off after its colon.
QString listed(const std::vector<std::string>& cards) {
    return cards.empty() ? tr("nothing") : joined(cards);
}

} // namespace

VersionsCompared::VersionsCompared(QWidget* parent) : QWidget(parent) {
    setObjectName("VersionsCompared");
    heading_ = new QLabel(this);
    heading_->setObjectName("ComparedHeading");
    firstHas_ = new QLabel(this);
    firstHas_->setObjectName("ComparedFirstHas");
    secondHas_ = new QLabel(this);
    secondHas_->setObjectName("ComparedSecondHas");
    for (QLabel* label : {heading_, firstHas_, secondHas_}) {
        // Deck and card names go into these labels; as plain text, a name with markup characters
        // in it is shown as written.
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    }
    // showComparison later rewrites the header items of this table in place, so a heading is
    // needed for each of the nine columns from the start.
    table_ = headedTable(this, "ComparedTable", tr("Compared side by side"),
                         headingsOf(ComparedDifferenceInterval + 1, &comparedHeading));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(heading_);
    layout->addWidget(firstHas_);
    layout->addWidget(secondHas_);
    layout->addWidget(table_, 1);
    // Without a comparison, what to choose stands at the top.
    layout->addStretch(0);
    // However short the window, the heading line and the table's headings with a row stay in
    // sight: the lists of cards give up their lines first.
    for (QLabel* label : {firstHas_, secondHas_})
        label->setMinimumHeight(1);
    table_->setMinimumHeight(headingsAndRowHeight(table_, true));
    setMinimumHeight(heading_->minimumSizeHint().height() + table_->minimumHeight() +
                     layout->spacing());
}

// Called again for each change of the view, so it sets visibility, texts, headings and rows anew
// instead of relying on what the last call left.
void VersionsCompared::showComparison(const record::RecordView& view, const QColor& greyed,
                                      std::size_t decksChosen, std::size_t versionsChosen) {
    // The view alone decides whether a comparison is shown. The two counts only pick the words of
    // the hint, decks before versions: 3 decks and 4 versions chosen give the hint about decks.
    const bool shown = view.comparison.has_value();
    // The casts give the braced list a single element type; from a mix of QLabel and QTableWidget
    // pointers none could be deduced.
    for (QWidget* part : {static_cast<QWidget*>(firstHas_), static_cast<QWidget*>(secondHas_),
                          static_cast<QWidget*>(table_)})
        part->setVisible(shown);
    if (!shown) {
        // More than two chosen count together; which two to compare is the player's to say.
        if (decksChosen > 2)
            heading_->setText(QObject::tr("%1 decks are chosen: choose just two of them "
                                          "(Ctrl+click takes one out) to compare them side by "
                                          "side.")
                                  .arg(decksChosen));
        else if (versionsChosen > 2)
            heading_->setText(QObject::tr("%1 versions are chosen: choose just two of them "
                                          "(Ctrl+click takes one out) to compare them side by "
                                          "side.")
                                  .arg(versionsChosen));
        else
            heading_->setText(tr("Choose two versions together (Ctrl+click, or Shift and an "
                                 "arrow) to compare them side by side; in the list of decks, two "
                                 "decks."));
        // The rows of an earlier comparison are dropped, so the hidden table holds no outdated
        // figures.
        table_->setRowCount(0);
        return;
    }
    const record::ComparisonShown& comparison = *view.comparison;
    const bool ofVersions = comparison.asked.of == record::ComparisonAsked::Of::Versions;
    // A version's side is an identifier that versionName looks up in the view, while a deck's side
    // is already its name.
    const auto named = [&](const std::string& side) {
        return ofVersions ? versionName(view, side) : utf8Text(side);
    };
    const QString first = named(comparison.asked.first);
    const QString second = named(comparison.asked.second);
    // Both names go in through a single arg call, which replaces the markers in one pass. With
    // chained calls, a deck name containing "%2" would itself be filled in.
    heading_->setText(
        ofVersions
            ? tr("%1 compared with %2, over their games in the period shown").arg(first, second)
            : tr("The deck %1 compared with the deck %2, each over its "
                 "versions counted in the period shown")
                  .arg(first, second));
    // What the first side has more of is what the second has less of.
    const record::Comparison& figures = comparison.figures;
    if (!comparison.listsKnown) {
        firstHas_->setText(tr("The cards cannot be compared: a list is not known (its games were "
                              "read from a CSV export)."));
        // The first label carries the message alone. The loop at the top makes this one visible
        // again at the next comparison, and the figures below are still filled in.
        secondHas_->clear();
        secondHas_->setVisible(false);
    } else if (ofVersions) {
        // The names are swapped on purpose: `removed` holds what the first side has more of, which
        // reads as added on the way from the second to the first. With Version 3 first and Version
        // 2 second, the text is "Added from Version 2 to Version 3".
        firstHas_->setText(
            tr("Added from %1 to %2: %3").arg(second, first, listed(figures.removed)));
        secondHas_->setText(
            tr("Removed from %1 to %2: %3").arg(second, first, listed(figures.added)));
    } else {
        // Two decks have no earlier and later, so the same two lists are worded as what each has
        // more of.
        firstHas_->setText(
            tr("More in %1 than in %2: %3").arg(first, second, listed(figures.removed)));
        secondHas_->setText(
            tr("More in %1 than in %2: %3").arg(second, first, listed(figures.added)));
    }

    const QString difference =
        tr("%1's win rate less %2's: their games differ in more than the cards (the opponents "
           "met, the evenings played), so a difference is a hint, not a proof.")
            .arg(first, second);
    // Only the games column of each side is named; the rate and interval headings are reached by
    // adding 1 and 2, the same layout putSide relies on.
    for (const auto& [column, side] :
         {std::pair{ComparedFirstGames, first}, std::pair{ComparedSecondGames, second}}) {
        table_->horizontalHeaderItem(column)->setText(tr("%1: games").arg(side));
        table_->horizontalHeaderItem(column + 1)->setText(tr("%1: win rate").arg(side));
        table_->horizontalHeaderItem(column + 2)->setText(tr("%1: 95 % interval").arg(side));
    }
    // Which side is taken from which stands in the heading itself, where a screen reader hears it.
    table_->horizontalHeaderItem(ComparedDifference)
        ->setText(QObject::tr("Difference (%1 \u2212 %2)").arg(first, second));
    // The tooltip names both sides, so it is set again with each comparison, on the difference and
    // on its interval.
    for (const int column : {ComparedDifference, ComparedDifferenceInterval})
        table_->horizontalHeaderItem(column)->setToolTip(platform::plainToolTip(difference));
    for (const int column : {ComparedFirstInterval, ComparedSecondInterval})
        table_->horizontalHeaderItem(column)->setToolTip(
            tr("Where the win rate lies with 95 % confidence: over few games it says little, "
               "however high or low the rate."));

    // Lives until the function returns, so the row count and all the cells are set while it
    // exists.
    std::optional<platform::TableFilling> filling(table_);
    // When no entry has a kind of opponent, the breakdown is left out and the table has just its
    // row for all games.
    const bool anyNamed = std::any_of(
        figures.byOpponent.begin(), figures.byOpponent.end(),
        [](const record::Comparison::Against& against) { return !against.kind.empty(); });
    // One row for the total comes before the opponents: three entries, of which one has no kind,
    // make 4 rows.
    table_->setRowCount(1 + (anyNamed ? static_cast<int>(figures.byOpponent.size()) : 0));
    platform::setRow(table_, 0, comparedRow(tr("All games"), figures.overall, greyed));
    if (anyNamed)
        for (std::size_t row = 0; row < figures.byOpponent.size(); ++row) {
            const record::Comparison::Against& against = figures.byOpponent[row];
            // Row 0 is the total, so entry 0 goes to row 1. An entry without a kind keeps its row
            // under a wording of its own, so its games are not lost from the breakdown.
            platform::setRow(table_, static_cast<int>(row) + 1,
                             comparedRow(against.kind.empty()
                                             ? tr("No opponent named")
                                             : tr("Against %1").arg(utf8Text(against.opponent)),
                                         against.tallies, greyed));
        }
}

} // namespace zorvel
