#pragma once

#include "cardstat/DeckGlance.h"

#include <QTableWidget>

namespace zorvel {

// The deck at a glance, in the place of the lists: the cards left by type and by cost, and the
// marked group, each with its count as a bar and its chances over the next turns. A table to
// the keyboard and to screen readers (group, cards, chance next turn, within 2, 3, 5 turns).
class DeckGlanceView : public QTableWidget {
    Q_OBJECT
public:
    DeckGlanceView(QColor background, QWidget* parent);
    // The columns beyond the next turn show only while the odds over the next turns are on.
    void showGlance(const DeckGlance& glance, bool overTurns);
};

} // namespace zorvel
