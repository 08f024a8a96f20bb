/*
 * Paints chances by turn as lines with markers, deadlines and a legend. setSeries() stores the
 * data and asks for a repaint; paintEvent() then works everything out anew from that state and the
 * widget's size. It goes from the top down, because each step sets the room left for the next:
 * coinciding series are grouped and lifted, legend entries and notices are laid out, and what
 * remains becomes the plot. Only then do the scale, the turns and the series follow, placed by
 * xOf() and yOf().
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
    // Qt no longer clears the background first, so paintEvent() must cover the whole widget
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ChanceChart::setSeries(std::vector<Series> series, int turns, const QString& emptyText) {
    series_ = std::move(series);
    // At least one turn, whatever is passed: xOf() divides by turns_ - 1 and sets 1 apart.
    turns_ = std::max(1, turns);
    emptyText_ = emptyText;
    update();
}

QString ChanceChart::legendText(std::size_t index) const {
    // The width beside the scale, less an entry's sample line and margins.
    const QFontMetrics metrics(font());
    // The index must be below the number of series. With a font 15 pixels high, half is 7 in whole
    // numbers, so 49 pixels go off beside the scale's width.
    const int room = width() - PercentChart::scaleWidth(metrics) - 7 * (metrics.height() / 2);
    const Series& series = series_[index];
    const int planWidth = metrics.horizontalAdvance(series.plan);
    // The plan after three letters of the name at least, else the whole cut short; measured in
    // the font's own letters, which an average width overstates where they are narrow.
    const int leastName = metrics.horizontalAdvance(series.name.left(3) + QChar(0x2026));
    // With room for 100 pixels, a plan of 60 and a least name of 30, the name gets 40 and the plan
    // stays whole. A plan of 80 passes the 70 left, and the joined text is cut at its right end.
    if (planWidth > room - leastName)
        return metrics.elidedText(series.name + series.plan, Qt::ElideRight, room);
    return metrics.elidedText(series.name, Qt::ElideRight, room - planWidth) + series.plan;
}

namespace {

// A marker of `size` across at `centre`, in the painter's pen and brush.
void drawMarker(QPainter& painter, ChanceChart::Marker marker, QPointF centre, double size) {
    const double r = size / 2;
    switch (marker) {
    case ChanceChart::Marker::Circle:
        painter.drawEllipse(centre, r * 0.9, r * 0.9);
        break;
    case ChanceChart::Marker::Square:
        painter.drawRect(QRectF(centre.x() - r * 0.8, centre.y() - r * 0.8, r * 1.6, r * 1.6));
        break;
    case ChanceChart::Marker::Triangle:
        painter.drawPolygon(QPolygonF{centre + QPointF(0, -r), centre + QPointF(r, r * 0.8),
                                      centre + QPointF(-r, r * 0.8)});
        break;
    case ChanceChart::Marker::Diamond:
        painter.drawPolygon(QPolygonF{centre + QPointF(0, -r), centre + QPointF(r, 0),
                                      centre + QPointF(0, r), centre + QPointF(-r, 0)});
        break;
    case ChanceChart::Marker::Cross:
        painter.drawLine(centre + QPointF(-r, -r), centre + QPointF(r, r));
        painter.drawLine(centre + QPointF(-r, r), centre + QPointF(r, -r));
        break;
    case ChanceChart::Marker::Plus:
        painter.drawLine(centre + QPointF(-r, 0), centre + QPointF(r, 0));
        painter.drawLine(centre + QPointF(0, -r), centre + QPointF(0, r));
        break;
    }
}

} // namespace

void ChanceChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PercentChart chart(*this, painter);
    const QPalette& colours = palette();
    const QFontMetrics& metrics = chart.metrics();
    const int margin = chart.margin();
    const int scaleWidth = chart.scaleWidth();
    const double markerSize = std::max(6.0, margin * 1.1);
    // A series of the same figures as one before it lies a little above it, and the legend says
    // which coincide.
    std::vector<int> lift(series_.size(), 0);
    std::vector<QStringList> same(series_.size());
    // Series 0, 2 and 5 with equal figures get lifts 0, 1 and 2, and same[0] gathers their three
    // names. Only an unlifted series can lead a group, so series 5 matches 0 and not 2. Series
    // without figures are left out, or they would all coincide.
    for (std::size_t index = 0; index < series_.size(); ++index)
        for (std::size_t before = 0; before < index; ++before)
            if (lift[before] == 0 && !series_[index].percents.empty() &&
                series_[index].percents == series_[before].percents) {
                if (same[before].isEmpty())
                    same[before] << series_[before].name + series_[before].plan;
                same[before] << series_[index].name + series_[index].plan;
                lift[index] = int(same[before].size()) - 1;
                break;
            }
    QStringList notices;
    for (const QStringList& names : same)
        if (!names.isEmpty())
            notices << tr("Same figures: %1").arg(names.join(", "));

    // The legend above the plot, in as many lines as its names need; the turns' scale below.
    struct LegendEntry {
        QPointF at;
        QString name;
    };
    std::vector<LegendEntry> legend;
    const double sample = 3 * margin;
    QPointF next(scaleWidth, margin);
    for (std::size_t index = 0; index < series_.size(); ++index) {
        const QString name = legendText(index);
        const double entryWidth =
            sample + margin / 2.0 + metrics.horizontalAdvance(name) + 2 * margin;
        // The first entry of a line never wraps, however wide, or it would leave an empty line
        // above it.
        if (next.x() > scaleWidth && next.x() + entryWidth > width() - margin)
            next = QPointF(scaleWidth, next.y() + metrics.height());
        legend.push_back({next, name});
        next.rx() += entryWidth;
    }
    double legendBottom = legend.empty() ? margin : next.y() + metrics.height();
    // Each notice in as many lines as it needs.
    std::vector<QRectF> noticeAreas;
    for (const QString& notice : notices) {
        const QRect area = metrics.boundingRect(
            QRect(scaleWidth, int(legendBottom), width() - scaleWidth - margin, height()),
            Qt::TextWordWrap, notice);
        noticeAreas.push_back(area);
        legendBottom += area.height();
    }
    // The plot ends one margin and one text line above the widget's bottom, which leaves the space
    // for the turn numbers.
    const QRectF plot(scaleWidth, legendBottom + margin, width() - scaleWidth - 2 * margin,
                      height() - legendBottom - 2 * margin - metrics.height());

    chart.drawScale(plot, {0, 25, 50, 75, 100});
    // With 5 turns over a plot from 100 to 500, turn 2 falls at 100 + 400 * 1 / 4 = 200. A lone
    // turn stands in the middle, as the division would be by zero.
    const auto xOf = [&](int turn) {
        return turns_ == 1 ? plot.center().x()
                           : plot.left() + plot.width() * (turn - 1) / double(turns_ - 1);
    };
    const auto yOf = [&](double percent) { return plot.bottom() - plot.height() * percent / 100; };
    painter.setPen(colours.color(QPalette::Text));
    for (int turn = 1; turn <= turns_; ++turn)
        painter.drawText(QRectF(xOf(turn) - metrics.height(), plot.bottom() + 2,
                                2 * metrics.height(), metrics.height()),
                         Qt::AlignCenter, QString::number(turn));
    for (std::size_t notice = 0; notice < noticeAreas.size(); ++notice)
        painter.drawText(noticeAreas[notice], Qt::TextWordWrap, notices[int(notice)]);

    if (series_.empty()) {
        painter.setPen(colours.color(QPalette::PlaceholderText));
        painter.drawText(plot, Qt::AlignCenter | Qt::TextWordWrap, emptyText_);
    }
    // Where markers of several series meet at a turn, they stand side by side across it.
    const auto markerAt = [&](std::size_t index, std::size_t turn) {
        // The turn counts from 0 here and from 1 in xOf(). For three equal values and markers 9
        // across, places 0, 1 and 2 give shifts of -10, 0 and 10 pixels; a marker that meets no
        // other has meeting 1 and shift 0. Series of another lift already stand higher or lower
        // and are not counted.
        const double percent = series_[index].percents[turn];
        int meeting = 0;
        int place = 0;
        for (std::size_t other = 0; other < series_.size(); ++other)
            if (turn < series_[other].percents.size() && series_[other].percents[turn] == percent &&
                lift[other] == lift[index]) {
                place += other < index;
                ++meeting;
            }
        return QPointF(xOf(int(turn) + 1) + (place - (meeting - 1) / 2.0) * (markerSize + 1),
                       yOf(percent) - lift[index] * (markerSize / 2));
    };
    for (std::size_t index = 0; index < series_.size(); ++index) {
        const Series& series = series_[index];
        const double lineWidth = series.summary ? 3 : 2;
        QPen pen(series.colour, lineWidth, series.dash, Qt::FlatCap);
        // Qt measures dashes in pen widths: a pattern of 4 and 2 is 8 and 4 pixels on a normal
        // line, 12 and 6 on a summary.
        if (series.dash == Qt::CustomDashLine)
            pen.setDashPattern(QList<qreal>(series.dashPattern.begin(), series.dashPattern.end()));
        // Solid, so that the dash does not break up the markers' outlines.
        const QPen markerPen(series.colour, 1.5);
        const double up = lift[index] * (markerSize / 2);
        // Zero and turns off the scale draw nothing. Deadlines do not depend on figures, and each
        // step of lift moves the upright 2 pixels right, so coinciding series keep theirs apart.
        if (series.markedTurn >= 1 && series.markedTurn <= turns_) {
            // The deadline: upright across the plot in the line's dash, a flag at its top.
            const double x = xOf(series.markedTurn) + lift[index] * 2;
            QPen upright = pen;
            upright.setWidthF(1.5);
            painter.setPen(upright);
            painter.setBrush(Qt::NoBrush);
            painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
            painter.setPen(markerPen);
            painter.setBrush(series.colour);
            const double flag = markerSize;
            painter.drawPolygon(
                QPolygonF({QPointF(x, plot.top()), QPointF(x + flag, plot.top() + flag / 3),
                           QPointF(x, plot.top() + 2 * flag / 3)}));
        }
        if (!series.percents.empty()) {
            painter.setPen(pen);
            // A brush left from the flag would fill the shape the path encloses.
            painter.setBrush(Qt::NoBrush);
            QPainterPath line;
            line.moveTo(xOf(1), yOf(series.percents[0]) - up);
            for (std::size_t turn = 1; turn < series.percents.size(); ++turn)
                line.lineTo(xOf(int(turn) + 1), yOf(series.percents[turn]) - up);
            painter.drawPath(line);
            painter.setPen(markerPen);
            painter.setBrush(series.colour);
            for (std::size_t turn = 0; turn < series.percents.size(); ++turn)
                drawMarker(painter, series.marker, markerAt(index, turn), markerSize);
        }
        const LegendEntry& entry = legend[index];
        const double y = entry.at.y() + metrics.height() / 2.0;
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawLine(QPointF(entry.at.x(), y), QPointF(entry.at.x() + sample, y));
        painter.setPen(markerPen);
        painter.setBrush(series.colour);
        drawMarker(painter, series.marker, QPointF(entry.at.x() + sample / 2, y), markerSize);
        painter.setPen(colours.color(QPalette::Text));
        painter.setBrush(Qt::NoBrush);
        // A point given to drawText() is the baseline's start, so the ascent brings the text's top
        // to the entry's.
        painter.drawText(
            QPointF(entry.at.x() + sample + margin / 2.0, entry.at.y() + metrics.ascent()),
            entry.name);
    }

    // Last, so that nothing drawn here covers it.
    chart.drawFocusFrame();
}

} // namespace zorvel::platform
