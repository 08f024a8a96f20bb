#pragma once

#include "platform/WinRateChart.h"
#include "record/RecordView.h"

#include <QWidget>

namespace zorvel {

// The chosen deck's running win rate over its games in the period, oldest first, each version's
// first game marked; a screen reader hears it described.
class DeckRateChart : public platform::WinRateChart {
public:
    // The games over which the running rate is taken.
    static constexpr int Span = 10;

    explicit DeckRateChart(QWidget* parent);
    void showDeck(const record::RecordView& view);
};

} // namespace zorvel
