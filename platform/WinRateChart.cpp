/*
 * Draws win rates as a line, or a short text when there are none. setPoints stores the points and
 * asks for a repaint; paintEvent works out all positions afresh from points_ and the current size,
 * so a resize needs no stored geometry. PercentChart supplies the margins, the scale and the focus
 * frame.
 */
#include "platform/WinRateChart.h"

#include "platform/PercentChart.h"

#include <QPainter>
#include <QPainterPath>

namespace zorvel::platform {

WinRateChart::WinRateChart(QWidget* parent) : QWidget(parent) {
    // Reachable from the keyboard, so that a screen reader reads its description in turn.
    setFocusPolicy(Qt::TabFocus);
    // Qt no longer clears the background before a paint, so each paint has to cover the whole
    // widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void WinRateChart::setPoints(std::vector<Point> points, const QString& description) {
    points_ = std::move(points);
    setAccessibleDescription(description);
    setToolTip(description);
    update();
}

void WinRateChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PercentChart chart(*this, painter);
    const QPalette& colours = palette();
    const int margin = chart.margin();
    const int scaleWidth = chart.scaleWidth();
    const QRectF plot(scaleWidth, margin, width() - scaleWidth - margin, height() - 2 * margin);
    chart.drawScale(plot, {0, 50, 100});

    if (points_.empty()) {
        painter.setPen(colours.color(QPalette::PlaceholderText));
        painter.drawText(plot, Qt::AlignCenter, tr("No games yet"));
    } else {
        // A lone game sits in the centre, which also avoids dividing by zero; with five games,
        // index 1 lies a quarter of the way across.
        const auto xOf = [&](std::size_t game) {
            return points_.size() == 1 ? plot.center().x()
                                       : plot.left() + plot.width() * static_cast<double>(game) /
                                                           static_cast<double>(points_.size() - 1);
        };
        // Rates are fractions from 0 to 1 and y grows downwards: 0.75 lands a quarter of the
        // height below the top.
        const auto yOf = [&](double rate) { return plot.bottom() - plot.height() * rate; };
        QPen versionPen(colours.color(QPalette::Dark), 0, Qt::DashLine);
        painter.setPen(versionPen);
        for (std::size_t game = 0; game < points_.size(); ++game)
            if (points_[game].versionBegins)
                painter.drawLine(QPointF(xOf(game), plot.top()), QPointF(xOf(game), plot.bottom()));
        QPainterPath line;
        line.moveTo(xOf(0), yOf(points_[0].rate));
        for (std::size_t game = 1; game < points_.size(); ++game)
            line.lineTo(xOf(game), yOf(points_[game].rate));
        painter.setPen(QPen(colours.color(QPalette::Highlight), 2));
        painter.drawPath(line);
        // A path holding only its moveTo draws nothing, so a single game gets a dot.
        if (points_.size() == 1)
            painter.drawEllipse(QPointF(xOf(0), yOf(points_[0].rate)), 2, 2);
    }

    chart.drawFocusFrame();
}

} // namespace zorvel::platform
