#pragma once

#include "record/RecordView.h"

#include <QColor>
#include <QComboBox>
#include <QLabel>
#include <QTableWidget>
#include <QWidget>

#include <string>

namespace zorvel {

enum MatchupColumn { MatchupOpponent, MatchupGames, MatchupWon, MatchupRate, MatchupInterval };
enum MetColumn { MetOpponent, MetShare, MetGames };
enum ExpectedColumn {
    ExpectedDeck,
    ExpectedWinRate,
    ExpectedInterval,
    ExpectedCovered,
    ExpectedGames
};

// The Games window's Matchups tab: how the chosen deck (its version chosen, or all of them) or
// every deck fares against each opponent named and going first or second, in the period; and
// beside it what one meets lately, with how the chosen deck would fare against it. Each figure
// as the record's reading (record::RecordView) gives it.
class MatchupsTab : public QWidget {
public:
    // The choices of whose matchups the tab shows.
    enum Whose { ChosenDeck, EveryDeck };

    explicit MatchupsTab(QWidget* parent);
    void show(const record::RecordView& view, const QColor& greyed);

private:
    // The matchups of the deck or of every deck, as chosen.
    void showMatchups();
    // How the chosen deck (`deck`, as named) would fare against what one meets.
    void showExpected(const record::RecordView& view, const QString& deck);

    QComboBox* whose_;
    // Whether the player chose whose matchups are shown, rather than the tab by default.
    bool whoseChosen_ = false;
    QTableWidget* matchups_;
    QTableWidget* sides_;
    QLabel* metHeading_;
    QTableWidget* met_;
    QTableWidget* expected_;
    // What the last reading said, for the choice of whose matchups to show.
    record::Matchups deckMatchups_;
    record::Matchups everyDeckMatchups_;
    QColor greyed_;
};

} // namespace zorvel
