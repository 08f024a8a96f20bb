#pragma once

#include <QFontMetrics>
#include <QPainter>
#include <QRectF>
#include <QWidget>

#include <initializer_list>

namespace zorvel::platform {

// What the window's charts of percentages paint alike: the background in the palette's base,
// a scale of percents at the left with dotted lines across, and the keyboard's focus frame.
class PercentChart {
public:
    // Begins painting `chart`: its background filled, lines smoothed.
    PercentChart(QWidget& chart, QPainter& painter);

    const QFontMetrics& metrics() const { return metrics_; }
    // Half a line: the space between the chart's parts.
    int margin() const { return margin_; }
    // The width the scale's figures take at the left.
    int scaleWidth() const { return scaleWidth_; }
    // The same for a chart of `metrics`, before painting.
    static int scaleWidth(const QFontMetrics& metrics);

    // A dotted line across `plot` at each of `percents`, with its figure at the left.
    void drawScale(const QRectF& plot, std::initializer_list<int> percents);
    // The focus frame, where the chart has the keyboard.
    void drawFocusFrame();

private:
    QWidget& chart_;
    QPainter& painter_;
    QFontMetrics metrics_;
    int margin_;
    int scaleWidth_;
};

} // namespace zorvel::platform
