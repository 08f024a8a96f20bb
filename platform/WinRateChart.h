#pragma once

#include <QString>
#include <QWidget>

#include <vector>

namespace zorvel::platform {

// A deck's win rate over its games as a line, in the window's palette: the games oldest first
// from left to right, 0 to 100 % from bottom to top, each axis labelled, a mark where a version
// of the deck begins; a single game a round mark with its figure.
// The same figures stand in its accessible description for those who cannot see it.
class WinRateChart : public QWidget {
    Q_OBJECT
public:
    struct Point {
        double rate = 0;
        // The first game of a version other than the first.
        bool versionBegins = false;
    };

    explicit WinRateChart(QWidget* parent);
    // `description` tells the same in words.
    void setPoints(std::vector<Point> points, const QString& description);
    QSize sizeHint() const override { return {480, 150}; }
    QSize minimumSizeHint() const override { return {160, 110}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<Point> points_;
};

} // namespace zorvel::platform
