#pragma once

#include "record/RecordView.h"

#include <QColor>
#include <QLabel>
#include <QTableWidget>
#include <QWidget>

#include <cstddef>

namespace zorvel {

// The comparison table's columns: what a row counts, each side's games, win rate and its
// interval, then the difference (the first side's rate less the second's) and its interval.
enum ComparedColumn {
    ComparedOver,
    ComparedFirstGames,
    ComparedFirstRate,
    ComparedFirstInterval,
    ComparedSecondGames,
    ComparedSecondRate,
    ComparedSecondInterval,
    ComparedDifference,
    ComparedDifferenceInterval
};

// Two versions of a deck, or two decks, chosen together and read side by side: what each list
// has that the other has not, and the games, win rates and their difference over all their games
// and against each kind of opponent. Its texts are labels and its figures a table, which a screen
// reader reads as such.
class VersionsCompared : public QWidget {
    Q_OBJECT
public:
    explicit VersionsCompared(QWidget* parent);
    // The comparison read with `view`, or what to choose for one: `decksChosen` and
    // `versionsChosen` are how many the player chose together, of which two are compared.
    void showComparison(const record::RecordView& view, const QColor& greyed,
                        std::size_t decksChosen, std::size_t versionsChosen);

private:
    QLabel* heading_;
    QLabel* firstHas_;
    QLabel* secondHas_;
    QTableWidget* table_;
};

} // namespace zorvel
