#pragma once

#include <QAction>
#include <QKeySequence>
#include <QList>
#include <QMenu>
#include <QWidget>

namespace zorvel {

// An item of one of the lists' menus whose keys work anywhere on `window`, the menu closed or
// open.
QAction* addMenuAction(QMenu* menu, QWidget* window, const char* text, const char* objectName,
                       const QList<QKeySequence>& keys);

} // namespace zorvel
