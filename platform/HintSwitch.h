#pragma once

#include "platform/RowListBox.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QHelpEvent>
#include <QObject>
#include <QWidget>

namespace zorvel::platform {

// Pop-up hints of one window, on or off at once for every control in it, and shown only while
// the window is the active one. What a list says about its rows (the whole text of a cut row,
// the odds) is no control's hint: it shows either way, also while the player plays in the
// game's window.
class HintSwitch : public QObject {
    Q_OBJECT
public:
    explicit HintSwitch(QWidget* window) : QObject(window), window_(window) {
        window->setAttribute(Qt::WA_AlwaysShowToolTips);
    }

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // Installed on the application, so it sees the hint requests of every control.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ToolTip && (!enabled_ || !window_->isActiveWindow())) {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (!widget || widget->window() != window_)
                return false;
            if (auto* list = qobject_cast<RowListBox*>(widget->parentWidget());
                list && list->viewport() == widget)
                list->showRowTip(static_cast<QHelpEvent*>(event));
            // A table whose rows' tips are the list's words about them shows them itself.
            else if (auto* table = qobject_cast<QAbstractScrollArea*>(widget->parentWidget());
                     table && table->viewport() == widget && table->property("rowTips").toBool())
                return false;
            return true;
        }
        return false;
    }

private:
    QWidget* window_;
    bool enabled_ = true;
};

} // namespace zorvel::platform
