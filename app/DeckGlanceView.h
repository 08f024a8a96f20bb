#pragma once

#include "cardstat/DeckGlance.h"

#include <QTableWidget>

#include <array>

namespace zorvel {

// The deck at a glance, in the place of the lists: the cards left by type and by cost, and the
// player's groups with all of them together, each with its count as a bar and its chances over
// the next turns (for a group: of meeting its need). A table to the keyboard and to screen
// readers (group, cards, chance next turn, within 2, 3, 5 turns).
class DeckGlanceView : public QTableWidget {
    Q_OBJECT
public:
    // The groups' names are written in their colours.
    DeckGlanceView(QColor background, std::array<QColor, 4> groupColours, QWidget* parent);
    // The columns beyond the next turn show only while the odds over the next turns are on; each
    // row's tip gives its odds over the next turns with `cardsLeft` cards left.
    void showGlance(const DeckGlance& glance, std::int32_t cardsLeft, bool overTurns);
    // What the information line says for a row (below 0: none): its group's cards left and
    // chance next turn, or its figure; empty for none.
    QString lineAt(int row) const;

private:
    std::array<QColor, 4> groupColours_;
    QStringList lines_;
};

} // namespace zorvel
