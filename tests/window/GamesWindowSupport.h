#pragma once

// What the tests of the Games window share: the window and its tables found, read once the
// background's reading is shown.
#include "FormFixture.h"

#include "app/GamesWindow.h"

#include <QString>
#include <QTableWidget>
#include <QTest>
#include <QWidget>

namespace zorvel::testing {

inline QWidget* gamesWindow(FormFixture& fixture) {
    return fixture.form().findChild<QWidget*>("GamesWindow");
}

inline QTableWidget* table(FormFixture& fixture, const char* name) {
    return gamesWindow(fixture)->findChild<QTableWidget*>(name);
}

// The Games window's tables show the record as it was last asked for: they are filled from a
// reading in the background.
inline bool shownAsRead(FormFixture& fixture) {
    auto* window = qobject_cast<GamesWindow*>(gamesWindow(fixture));
    return window && !window->reading();
}

inline QString cellText(QTableWidget* table, int row, int column) {
    return table->item(row, column) ? table->item(row, column)->text() : QString();
}

// The window opened with its key, its first reading shown; nullptr where it did not open.
inline QWidget* openWithKey(FormFixture& fixture) {
    fixture.key(Qt::Key_H, Qt::ControlModifier);
    QWidget* window = gamesWindow(fixture);
    // A window manager on a busy machine may take seconds to activate a window: each wait ends
    // as soon as it is done.
    constexpr int Wait = 30000;
    if (window && QTest::qWaitForWindowActive(window, Wait) &&
        QTest::qWaitFor([&fixture] { return shownAsRead(fixture); }, Wait))
        return window;
    return nullptr;
}

} // namespace zorvel::testing
