/*
 * Lists the screens' rectangles and calls one function whenever a screen comes, goes or changes
 * its geometry.
 */
#include "platform/Screens.h"

#include <QGuiApplication>
#include <QScreen>

namespace zorvel::platform {

std::vector<ScreenArea> screenAreas() {
    std::vector<ScreenArea> areas;
    for (const QScreen* screen : QGuiApplication::screens()) {
        // The whole screen, including what a taskbar or panel covers.
        const QRect area = screen->geometry();
        areas.push_back({area.x(), area.y(), area.width(), area.height()});
    }
    return areas;
}

ScreenChanges::ScreenChanges(std::function<void()> changed, QObject* parent)
    : QObject(parent), changed_(std::move(changed)) {
    // Screens already present send no screenAdded, so they are watched from here.
    for (QScreen* screen : QGuiApplication::screens())
        watch(screen);
    connect(qApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        watch(screen);
        changed_();
    });
    // A screen that goes is still listed while this runs; the next event loop turn knows.
    connect(qApp, &QGuiApplication::screenRemoved, this, [this] {
        // Tied to this object, the queued call is dropped if the object goes first.
        QMetaObject::invokeMethod(
            this, [this] { changed_(); }, Qt::QueuedConnection);
    });
}

void ScreenChanges::watch(QScreen* screen) {
    connect(screen, &QScreen::geometryChanged, this, [this] { changed_(); });
}

} // namespace zorvel::platform
