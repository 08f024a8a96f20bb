/*
 * Turns the mouse signals of PictureSurface into pressed, clicked and released. armed_ carries the
 * state between the two halves of a click: onPress sets it and onRelease spends it. The keyboard
 * goes through press(), which emits the same three signals and leaves armed_ alone.
 */
#include "platform/PictureButton.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace zorvel::platform {

PictureButton::PictureButton(const QString& objectName, QSize size, QWidget* parent)
    : PictureSurface(objectName, size, parent) {
    connect(this, &PictureSurface::mousePressed, this,
            [this](QMouseEvent* event) { onPress(event, true); });
    // Qt reports the second press of a double click as a double click instead of a press; false
    // disarms the release that follows it.
    connect(this, &PictureSurface::mouseDoubleClicked, this,
            [this](QMouseEvent* event) { onPress(event, false); });
    connect(this, &PictureSurface::mouseReleased, this, &PictureButton::onRelease);
    setFocusPolicy(Qt::TabFocus);
}

void PictureButton::press() {
    emit pressed();
    emit clicked();
    emit released();
}

void PictureButton::paintEvent(QPaintEvent* event) {
    PictureSurface::paintEvent(event);
    // As a native button shows it: once the keyboard has moved the focus in the window, so that
    // the focus an activation gives draws nothing over the skin.
    if (!hasFocus() || !window()->testAttribute(Qt::WA_KeyboardFocusChange))
        return;
    QPainter painter(this);
    painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
    // drawRect's outline reaches one pixel beyond the rectangle's width and height, hence -2: on a
    // button 40 wide the mark runs from column 1 to column 38, one pixel inside each edge.
    painter.drawRect(rect().adjusted(1, 1, -2, -2));
}

void PictureButton::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
            press();
            return;
        }
        break;
    default:
        break;
    }
    PictureSurface::keyPressEvent(event);
}

void PictureButton::focusInEvent(QFocusEvent* event) {
    PictureSurface::focusInEvent(event);
    update();
}

void PictureButton::focusOutEvent(QFocusEvent* event) {
    PictureSurface::focusOutEvent(event);
    update();
}

void PictureButton::onPress(QMouseEvent* event, bool armsClick) {
    if (event->button() == Qt::LeftButton)
        armed_ = armsClick;
    emit pressed();
}

void PictureButton::onRelease(QMouseEvent* event) {
    const bool left = event->button() == Qt::LeftButton;
    const bool click = left && armed_ && rect().contains(event->position().toPoint());
    // Disarmed before clicked goes out, as its action may run an event loop that brings further
    // mouse events here.
    if (left)
        armed_ = false;
    if (click)
        emit clicked();
    emit released();
}

} // namespace zorvel::platform
