#pragma once

#include <QAction>
#include <QKeySequence>
#include <QList>
#include <QWidget>

#include <functional>
#include <utility>

namespace zorvel::platform {

// Keys that run `run` while `widget` has the keyboard, and only then.
inline void addWidgetKeys(QWidget* widget, const QList<QKeySequence>& keys,
                          std::function<void()> run) {
    auto* action = new QAction(widget);
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WidgetShortcut);
    widget->addAction(action);
    QObject::connect(action, &QAction::triggered, widget, [run = std::move(run)] { run(); });
}

} // namespace zorvel::platform
