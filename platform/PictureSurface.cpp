#include "platform/PictureSurface.h"

#include <QMouseEvent>
#include <QPainter>

namespace zorvel::platform {

PictureSurface::PictureSurface(const QString& objectName, QSize size, QWidget* parent)
    : QWidget(parent), canvas_(size, QImage::Format_RGB32) {
    setObjectName(objectName);
    setFixedSize(size);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    canvas_.fill(Qt::black);
}

void PictureSurface::copyPicture(const QString& pictureName, const QImage& picture) {
    {
        QPainter painter(&canvas_);
        painter.drawImage(0, 0, picture);
    }
    pictureName_ = pictureName;
    repaint();
}

void PictureSurface::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, canvas_);
}

void PictureSurface::mousePressEvent(QMouseEvent* event) { emit mousePressed(event); }
void PictureSurface::mouseMoveEvent(QMouseEvent* event) { emit mouseMoved(event); }
void PictureSurface::mouseReleaseEvent(QMouseEvent* event) { emit mouseReleased(event); }
void PictureSurface::mouseDoubleClickEvent(QMouseEvent* event) { emit mouseDoubleClicked(event); }

} // namespace zorvel::platform
