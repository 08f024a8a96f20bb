/*
 * Turns the chosen deck's games into a line of running win rates with version marks, and the same
 * figures into a sentence for screen readers. The games come newest first and are turned round, so
 * that points, marks and game numbers all run from the oldest. The chart base class is handed
 * points and description together.
 */
#include "app/DeckRateChart.h"

#include "app/GamesTables.h"
#include "app/RecordCells.h"
#include "record/RecordStatistics.h"

#include <QStringList>

#include <algorithm>
#include <set>

namespace zorvel {

DeckRateChart::DeckRateChart(QWidget* parent) : platform::WinRateChart(parent) {
    setObjectName("RecordChart");
    setAccessibleName(QObject::tr("Win rate over the last %1 games").arg(Span));
}

void DeckRateChart::showDeck(const record::RecordView& view) {
    const std::vector<record::GameSummary>& newestFirst = view.deckGames;
    std::vector<bool> won;
    std::vector<bool> versionBegins;
    std::set<std::string> seen;
    for (auto game = newestFirst.rbegin(); game != newestFirst.rend(); ++game) {
        won.push_back(game->won);
        // The oldest game gets no mark, nor does a return to an earlier version: games of versions
        // A, A, B, A mark the third alone.
        versionBegins.push_back(!seen.empty() && !seen.count(game->version));
        seen.insert(game->version);
    }
    const std::vector<double> rates = record::runningWinRates(won, Span);
    std::vector<platform::WinRateChart::Point> points;
    QStringList marks;
    for (std::size_t game = 0; game < rates.size(); ++game) {
        points.push_back({rates[game], versionBegins[game]});
        // Rates run oldest first, the games newest first: of five games, rate 0 belongs to element
        // 4.
        if (versionBegins[game])
            marks << QObject::tr("%1 begins at game %2")
                         .arg(versionName(view, newestFirst[newestFirst.size() - 1 - game].version))
                         .arg(game + 1);
    }
    QString description;
    if (rates.empty()) {
        description = QObject::tr("No games yet.");
    } else {
        // Both iterators are dereferenced below, which needs at least one rate; the branch above
        // takes the empty case.
        const auto [lowest, highest] = std::minmax_element(rates.begin(), rates.end());
        description = QObject::tr("Over %1 games: now %2, highest %3, lowest %4.")
                          .arg(rates.size())
                          .arg(percent(rates.back()), percent(*highest), percent(*lowest));
        if (!marks.isEmpty())
            description += " " + marks.join(QStringLiteral("; ")) + ".";
    }
    setPoints(std::move(points), description);
}

} // namespace zorvel
