#pragma once

#include <QEvent>
#include <QHash>
#include <QMouseEvent>
#include <QObject>
#include <QWidget>

#include <functional>

namespace zorvel::platform {

// Sends the pointer moves of several controls to one handler, with the position relative to
// the control that reported the move.
class MouseMoveRouter : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(QWidget* control, QPoint position)>;

    MouseMoveRouter(Handler handler, QObject* parent)
        : QObject(parent), handler_(std::move(handler)) {}

    // `source` is the widget that receives the events, `control` the one they count for (a
    // text box's events arrive at its viewport).
    void route(QWidget* control, QWidget* source = nullptr) {
        source = source ? source : control;
        source->setMouseTracking(true);
        source->installEventFilter(this);
        controls_.insert(source, control);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseMove) {
            auto* source = static_cast<QWidget*>(watched);
            QWidget* control = controls_.value(source, source);
            const QPoint position = static_cast<QMouseEvent*>(event)->position().toPoint();
            handler_(control, source == control ? position : source->mapTo(control, position));
        }
        return false;
    }

private:
    Handler handler_;
    QHash<QWidget*, QWidget*> controls_;
};

} // namespace zorvel::platform
