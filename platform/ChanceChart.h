#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <vector>

namespace zorvel::platform {

// Chances by turn as lines, in the window's palette: turn 1 to the last turn from left to right,
// 0 to 100 % from bottom to top, one line a series in its colour, its dash and its marker at each
// turn, with its name in a legend; the colour is never all that tells two lines apart. Series of
// the same figures lie side by side, and the legend says they coincide; markers that meet at a
// turn stand beside each other; a series' deadline is an upright line with a flag at its turn.
// Drawn in device-independent pixels, so it is sharp at any scale. The figures themselves are
// for a table beside it: the accessible description only says what the chart shows.
class ChanceChart : public QWidget {
    Q_OBJECT
public:
    enum class Marker { Circle, Square, Triangle, Diamond, Cross, Plus };
    struct Series {
        QString name;
        QColor colour;
        Qt::PenStyle dash = Qt::SolidLine;
        Marker marker = Marker::Circle;
        // At turn t, index t - 1, in percent.
        std::vector<double> percents;
        // Drawn wider: the series that sums up the others.
        bool summary = false;
        // Follows the name in the legend, kept whole while the name gives way: " (at least 2)".
        QString plan;
        // The pattern of a custom dash, in line widths (Qt's dash pattern).
        std::vector<double> dashPattern;
        // A turn on the scale marked by an upright line in the series' colour and dash, with a
        // flag at its top: the series' deadline (0: none).
        int markedTurn = 0;
    };

    explicit ChanceChart(QWidget* parent);
    // `turns` is the last turn on the scale; `emptyText` shows where there is no series.
    void setSeries(std::vector<Series> series, int turns, const QString& emptyText);
    // A series' entry in the legend as the width allows: its name cut before its plan.
    QString legendText(std::size_t index) const;
    QSize sizeHint() const override { return {420, 220}; }
    QSize minimumSizeHint() const override { return {200, 120}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<Series> series_;
    int turns_ = 1;
    QString emptyText_;
};

} // namespace zorvel::platform
