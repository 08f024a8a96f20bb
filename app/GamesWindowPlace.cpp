#include "app/GamesWindowPlace.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>

#include <algorithm>

namespace zorvel {

void placeAsLastClosed(QWidget& window, const QWidget& trackerWindow,
                       const std::optional<settings::WindowPlace>& place) {
    window.resize(820, 600);
    // A window manager's frame, before the window has one to measure.
    const int gap = 8;
    const QSize frame(gap, 4 * gap);
    if (place) {
        const QRect remembered(place->left, place->top, place->width, place->height);
        // A screen taken away since leaves the window to the first placement; a screen made
        // smaller since (another scale) keeps the window whole on it.
        for (const QScreen* screen : QGuiApplication::screens())
            if (const QRect room = screen->availableGeometry(); room.intersects(remembered)) {
                const QSize inner = remembered.size().boundedTo(room.size() - frame);
                window.resize(inner);
                window.move(std::clamp(remembered.left(), room.left(),
                                       room.right() + 1 - inner.width() - frame.width()),
                            std::clamp(remembered.top(), room.top(),
                                       room.bottom() + 1 - inner.height() - frame.height()));
                return;
            }
    }
    // Beside the tracker, which stays above every window, on its screen: on the side with more
    // room, narrower where that keeps it clear of the tracker.
    const QRect tracker = trackerWindow.frameGeometry();
    const QScreen* screen = trackerWindow.screen();
    const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const int rightRoom = room.right() - tracker.right() - gap - frame.width();
    const int leftRoom = tracker.left() - room.left() - gap - frame.width();
    QSize inner = window.size().boundedTo(room.size() - frame);
    if (const int side = std::max(rightRoom, leftRoom); inner.width() > side && side >= 560)
        inner.setWidth(side);
    window.resize(inner);
    int left = room.left() + (room.width() - inner.width() - frame.width()) / 2;
    if (inner.width() <= rightRoom)
        left = tracker.right() + gap;
    else if (inner.width() <= leftRoom)
        left = tracker.left() - gap - frame.width() - inner.width();
    const int top =
        std::clamp(tracker.top(), room.top(),
                   std::max(room.top(), room.bottom() - inner.height() - frame.height()));
    window.move(left, top);
}

settings::WindowPlace placeOf(const QWidget& window) {
    // The place is the frame's corner, as move() takes it, and the size is the inside's, as
    // resize() takes it: the next opening stands where this one was, with a window manager's
    // frame or without one.
    const QRect inside = window.normalGeometry();
    const QPoint frameCorner = inside.topLeft() - (window.geometry().topLeft() - window.pos());
    return {frameCorner.x(), frameCorner.y(), inside.width(), inside.height()};
}

} // namespace zorvel
