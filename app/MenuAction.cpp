/*
 * Makes a menu item and hangs it on the window as well as on the menu.
 */
#include "app/MenuAction.h"

namespace zorvel {

QAction* addMenuAction(QMenu* menu, QWidget* window, const char* text, const char* objectName,
                       const QList<QKeySequence>& keys) {
    QAction* action = menu->addAction(text);
    action->setObjectName(objectName);
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    // Belonging to the window is what lets the keys work while the menu is closed.
    window->addAction(action);
    return action;
}

} // namespace zorvel
