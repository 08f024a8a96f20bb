#pragma once

#include "cardstat/DeckGlance.h"
#include "platform/ChanceChart.h"

#include <QTableWidget>
#include <QWidget>

namespace zorvel {

// The chance to meet each group's need, and all of them together, by turn 1 to 10 (fewer where
// the deck runs out first): a chart to look at, and the same figures in a table beneath it for
// the keyboard and screen readers. A normal window of the system's style beside the tracker; it
// follows the deck while open.
class GroupChartWindow : public QWidget {
    Q_OBJECT
public:
    explicit GroupChartWindow(QWidget* tracker);
    // The groups' part of the glance, as the deck stands now.
    void showGroups(const DeckGlance& groups);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void placeBesideTracker();

    platform::ChanceChart* chart_;
    QTableWidget* figures_;
};

} // namespace zorvel
