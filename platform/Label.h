#pragma once

#include <QLabel>
#include <QMouseEvent>

namespace zorvel::platform {

// A transparent label of plain text with click and double-click events. The second press of a
// double click is a double click only, so a double click makes one click.
class Label : public QLabel {
    Q_OBJECT
public:
    Label(const QString& objectName, const QString& text, QWidget* parent) : QLabel(parent) {
        setObjectName(objectName);
        setTextFormat(Qt::PlainText);
        setText(text);
        setMouseTracking(true);
    }

signals:
    void clicked();
    void doubleClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override {
        armed_ = event->button() == Qt::LeftButton;
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        armed_ = false;
        if (event->button() == Qt::LeftButton)
            emit doubleClicked();
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        const bool click = armed_ && event->button() == Qt::LeftButton &&
                           rect().contains(event->position().toPoint());
        if (event->button() == Qt::LeftButton)
            armed_ = false;
        if (click)
            emit clicked();
    }

private:
    bool armed_ = false;
};

} // namespace zorvel::platform
