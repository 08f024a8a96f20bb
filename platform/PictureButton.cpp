#include "platform/PictureButton.h"

#include <QMouseEvent>

namespace zorvel {

PictureButton::PictureButton(const QString& objectName, QSize size, QWidget* parent)
    : PictureSurface(objectName, size, parent) {
    connect(this, &PictureSurface::mousePressed, this,
            [this](QMouseEvent* event) { onPress(event, true); });
    connect(this, &PictureSurface::mouseDoubleClicked, this,
            [this](QMouseEvent* event) { onPress(event, false); });
    connect(this, &PictureSurface::mouseReleased, this, &PictureButton::onRelease);
}

void PictureButton::onPress(QMouseEvent* event, bool armsClick) {
    if (event->button() == Qt::LeftButton)
        armed_ = armsClick;
    emit pressed();
}

void PictureButton::onRelease(QMouseEvent* event) {
    const bool left = event->button() == Qt::LeftButton;
    const bool click = left && armed_ && rect().contains(event->position().toPoint());
    if (left)
        armed_ = false;
    if (click)
        emit clicked();
    emit released();
}

} // namespace zorvel
