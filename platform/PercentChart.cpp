/*
 * Paints what the percentage charts share. The constructor takes its measures from the chart's
 * font and fills the background at once, so it has to come before any other drawing. Chart and
 * painter are held by reference and must outlive the object.
 */
#include "platform/PercentChart.h"

#include <QStyleOptionFocusRect>

namespace zorvel::platform {

// metrics_ is declared before margin_ and scaleWidth_, which are computed from it, and members are
// initialised in the order of their declaration.
PercentChart::PercentChart(QWidget& chart, QPainter& painter)
    : chart_(chart), painter_(painter), metrics_(chart.font()), margin_(metrics_.height() / 2),
      scaleWidth_(scaleWidth(metrics_)) {
    painter_.setRenderHint(QPainter::Antialiasing);
    painter_.fillRect(chart_.rect(), chart_.palette().base());
}

int PercentChart::scaleWidth(const QFontMetrics& metrics) {
    return metrics.horizontalAdvance(QStringLiteral("100 %")) + metrics.height() / 2;
}

void PercentChart::drawScale(const QRectF& plot, std::initializer_list<int> percents) {
    const QPalette& colours = chart_.palette();
    const QPen grid(colours.color(QPalette::Mid), 0, Qt::DotLine);
    for (const int percent : percents) {
        // 0 percent lies on the plot's bottom edge and 100 on its top: with the bottom at 110 and
        // a height of 100, 25 percent gives y = 85.
        const double y = plot.bottom() - plot.height() * percent / 100.0;
        painter_.setPen(grid);
        painter_.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter_.setPen(colours.color(QPalette::Text));
        painter_.drawText(
            QRectF(0, y - metrics_.height() / 2.0, scaleWidth_ - margin_ / 2.0, metrics_.height()),
            Qt::AlignRight | Qt::AlignVCenter, QString::number(percent) + " %");
    }
}

void PercentChart::drawFocusFrame() {
    if (!chart_.hasFocus())
        return;
    QStyleOptionFocusRect option;
    option.initFrom(&chart_);
    option.backgroundColor = chart_.palette().color(QPalette::Base);
    chart_.style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter_, &chart_);
}

} // namespace zorvel::platform
