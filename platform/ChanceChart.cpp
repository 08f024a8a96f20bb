/*
 * Paints chances by turn as lines, with a legend above and turn numbers below. setSeries() stores
 * the data and asks for a repaint; paintEvent() then works out the whole layout from the widget's
 * present size and font. The legend is laid out first, because its number of lines decides where
 * the plot begins.
 */
#include "platform/ChanceChart.h"

#include "platform/PercentChart.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace zorvel::platform {

ChanceChart::ChanceChart(QWidget* parent) : QWidget(parent) {
    // Reachable from the keyboard, so that a screen reader says what it shows in turn.
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ChanceChart::setSeries(std::vector<Series> series, int turns, const QString& emptyText) {
    series_ = std::move(series);
    // At least one turn, so that the scale below the plot is never without a number.
    turns_ = std::max(1, turns);
    emptyText_ = emptyText;
    update();
}

void ChanceChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PercentChart chart(*this, painter);
    const QPalette& colours = palette();
    const QFontMetrics& metrics = chart.metrics();
    const int margin = chart.margin();
    const int scaleWidth = chart.scaleWidth();
    // The legend above the plot, in as many lines as its names need; the turns' scale below.
    struct LegendEntry {
        QPointF at;
        QString name;
    };
    std::vector<LegendEntry> legend;
    QPointF next(scaleWidth, margin);
    for (const Series& series : series_) {
        // Shortened so that even a name alone on its line ends inside the widget.
        const QString name =
            metrics.elidedText(series.name, Qt::ElideRight, width() - scaleWidth - 5 * margin);
        const double entryWidth = 2.5 * margin + metrics.horizontalAdvance(name) + 2 * margin;
        // The first entry of a line never wraps, however wide. With a width of 300, a margin of 8
        // and a scale of 40, a name 94 wide makes an entry of 20 + 94 + 16 = 130: the first runs
        // from 40 to 170, the second would end at 300, past 292, and starts a new line.
        if (next.x() > scaleWidth && next.x() + entryWidth > width() - margin)
            next = QPointF(scaleWidth, next.y() + metrics.height());
        legend.push_back({next, name});
        next.rx() += entryWidth;
    }
    const double legendBottom = legend.empty() ? margin : next.y() + metrics.height();
    // Below the plot this leaves one text line for the turn numbers and one margin.
    const QRectF plot(scaleWidth, legendBottom + margin, width() - scaleWidth - 2 * margin,
                      height() - legendBottom - 2 * margin - metrics.height());

    chart.drawScale(plot, {0, 25, 50, 75, 100});
    const auto xOf = [&](int turn) {
        // A single turn sits in the middle, as the general formula would divide by zero. With five
        // turns, turn 2 lies at 1/4 of the width.
        return turns_ == 1 ? plot.center().x()
                           : plot.left() + plot.width() * (turn - 1) / double(turns_ - 1);
    };
    // Widget coordinates grow downwards: with the bottom at 200 and a height of 160, 25 % lies at
    // 200 - 40 = 160.
    const auto yOf = [&](double percent) { return plot.bottom() - plot.height() * percent / 100; };
    painter.setPen(colours.color(QPalette::Text));
    for (int turn = 1; turn <= turns_; ++turn)
        painter.drawText(QRectF(xOf(turn) - metrics.height(), plot.bottom() + 2,
                                2 * metrics.height(), metrics.height()),
                         Qt::AlignCenter, QString::number(turn));

    if (series_.empty()) {
        painter.setPen(colours.color(QPalette::PlaceholderText));
        painter.drawText(plot, Qt::AlignCenter | Qt::TextWordWrap, emptyText_);
    }
    for (std::size_t index = 0; index < series_.size(); ++index) {
        const Series& series = series_[index];
        const QPen pen(series.colour, series.summary ? 3 : 2,
                       series.summary ? Qt::DashLine : Qt::SolidLine);
        painter.setPen(pen);
        if (!series.percents.empty()) {
            QPainterPath line;
            line.moveTo(xOf(1), yOf(series.percents[0]));
            // Here `turn` is an index from 0, so xOf() gets one more.
            for (std::size_t turn = 1; turn < series.percents.size(); ++turn)
                line.lineTo(xOf(int(turn) + 1), yOf(series.percents[turn]));
            painter.drawPath(line);
            for (std::size_t turn = 0; turn < series.percents.size(); ++turn)
                painter.drawEllipse(QPointF(xOf(int(turn) + 1), yOf(series.percents[turn])), 1.5,
                                    1.5);
        }
        // The legend was filled in the order of `series_`, so one index serves both.
        const LegendEntry& entry = legend[index];
        const double y = entry.at.y() + metrics.height() / 2.0;
        painter.drawLine(QPointF(entry.at.x(), y), QPointF(entry.at.x() + 2 * margin, y));
        painter.setPen(colours.color(QPalette::Text));
        painter.drawText(QPointF(entry.at.x() + 2.5 * margin, entry.at.y() + metrics.ascent()),
                         entry.name);
    }

    chart.drawFocusFrame();
}

} // namespace zorvel::platform
