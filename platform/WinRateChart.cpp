/*
 * Draws a line of win rates over a run of games, scaled to the widget's size at each paint.
 * setPoints stores the data and schedules a repaint; paintEvent then lays out the plot, draws
 * title and scale, and chooses between a notice for no games, a single mark for one, and a line
 * for more. PercentChart supplies the measures and draws the scale and the focus frame with the
 * same painter.
 */
#include "platform/WinRateChart.h"

#include "platform/PercentChart.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace zorvel::platform {

WinRateChart::WinRateChart(QWidget* parent) : QWidget(parent) {
    // Reachable from the keyboard, so that a screen reader reads its description in turn.
    setFocusPolicy(Qt::TabFocus);
    // Qt then no longer clears the background before a paint, so each paint has to cover the whole
    // widget or old pixels would stay.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void WinRateChart::setPoints(std::vector<Point> points, const QString& description) {
    points_ = std::move(points);
    // The chart does not work out its description from the points: the caller has to pass one that
    // matches them.
    setAccessibleDescription(description);
    setToolTip(description);
    update();
}

void WinRateChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PercentChart chart(*this, painter);
    const QPalette& colours = palette();
    const QFontMetrics& metrics = chart.metrics();
    const int margin = chart.margin();
    const int scaleWidth = chart.scaleWidth();
    const int line = metrics.height();
    // What each axis counts: the rate over the top of the scale, the games under the plot.
    // The scale's top figure stands half a line above the plot, under the title.
    const double top = margin / 4.0 + 1.5 * line;
    // With a margin of 8, a line of 16 and a height of 200, top is 26 and the plot 142 high,
    // ending at 168. The games' line below runs from 172 to 188.
    const QRectF plot(scaleWidth, top, width() - scaleWidth - margin,
                      height() - top - margin - 1.5 * line);
    painter.setPen(colours.color(QPalette::Text));
    painter.drawText(QRectF(margin / 2.0, margin / 4.0, width() - margin, line), Qt::AlignLeft,
                     tr("Win rate (%)"));
    chart.drawScale(plot, {0, 50, 100});
    const QRectF under(plot.left(), plot.bottom() + margin / 2.0, plot.width(), line);

    if (points_.empty()) {
        painter.setPen(colours.color(QPalette::PlaceholderText));
        painter.drawText(plot, Qt::AlignCenter, tr("No games yet"));
    } else {
        painter.setPen(colours.color(QPalette::Text));
        const QString games = points_.size() == 1 ? tr("1 game") : tr("games");
        painter.drawText(under, Qt::AlignHCenter | Qt::AlignTop, games);
        if (points_.size() > 1) {
            painter.drawText(under, Qt::AlignLeft | Qt::AlignTop, QStringLiteral("1"));
            painter.drawText(under, Qt::AlignRight | Qt::AlignTop, QString::number(points_.size()));
        }
        // The first game stands on the left edge and the last on the right: of five games, the
        // third is at 2/4 of the width. One game alone would divide by zero, so it takes the
        // centre.
        const auto xOf = [&](std::size_t game) {
            return points_.size() == 1 ? plot.center().x()
                                       : plot.left() + plot.width() * static_cast<double>(game) /
                                                           static_cast<double>(points_.size() - 1);
        };
        // Rates are fractions from 0 to 1, while the scale is marked in percent. Widget
        // coordinates grow downwards, hence the subtraction: 0.5 lies halfway up.
        const auto yOf = [&](double rate) { return plot.bottom() - plot.height() * rate; };
        // Width 0 gives a line one pixel wide at any scaling. These lines come before the rates,
        // which are drawn over them.
        QPen versionPen(colours.color(QPalette::Dark), 0, Qt::DashLine);
        painter.setPen(versionPen);
        for (std::size_t game = 0; game < points_.size(); ++game)
            if (points_[game].versionBegins)
                painter.drawLine(QPointF(xOf(game), plot.top()), QPointF(xOf(game), plot.bottom()));
        const QColor lineColour = colours.color(QPalette::Highlight);
        if (points_.size() == 1) {
            // One game is a point, not a line: a mark as wide as a letter, its figure beside it.
            const QPointF at(xOf(0), yOf(points_[0].rate));
            const double radius = std::max(4.0, line / 3.0);
            painter.setPen(Qt::NoPen);
            painter.setBrush(lineColour);
            painter.drawEllipse(at, radius, radius);
            // Sets a pen again after NoPen, under which the figure would not show. A rate of 0.625
            // reads "63 %", as lround rounds halves away from zero.
            painter.setPen(colours.color(QPalette::Text));
            const QString figure = QString::number(std::lround(points_[0].rate * 100)) + " %";
            const double top = std::clamp(at.y() - line / 2.0, plot.top() - line / 2.0,
                                          plot.bottom() - line / 2.0);
            painter.drawText(QRectF(at.x() + 2 * radius, top, plot.right() - at.x(), line),
                             Qt::AlignLeft | Qt::AlignVCenter, figure);
        } else {
            QPainterPath path;
            // Starts the path at the first game; without it the line would come in from the
            // widget's corner.
            path.moveTo(xOf(0), yOf(points_[0].rate));
            for (std::size_t game = 1; game < points_.size(); ++game)
                path.lineTo(xOf(game), yOf(points_[game].rate));
            painter.setPen(QPen(lineColour, 2));
            painter.drawPath(path);
        }
    }

    // Outside the branches, since a chart without games can take the focus too, and last, so that
    // nothing is drawn over it.
    chart.drawFocusFrame();
}

} // namespace zorvel::platform
