#include "platform/PictureSurface.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>
#include <utility>

namespace zorvel::platform {

PictureSurface::PictureSurface(const QString& objectName, QSize size, QWidget* parent)
    : QWidget(parent) {
    setObjectName(objectName);
    setFixedSize(size);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureSurface::copyPicture(const QString& pictureName, QSize size,
                                 std::function<QImage()> pixels) {
    // A waiting picture that this one does not cover is copied now: what it leaves beside this
    // one stays on the canvas.
    if (waiting_ && (waitingSize_.width() > size.width() || waitingSize_.height() > size.height()))
        copyWaiting();
    waiting_ = std::move(pixels);
    waitingSize_ = size;
    pictureName_ = pictureName;
    repaint();
}

void PictureSurface::copyWaiting() {
    if (!waiting_)
        return;
    const QImage picture = std::exchange(waiting_, nullptr)();
    if (picture.isNull())
        return;
    // The canvas grows with the largest picture copied so far rather than starting at the
    // surface's full size: the large background is only needed once the window expands.
    const QSize needed = canvas_.size().expandedTo(picture.size()).boundedTo(size());
    if (needed != canvas_.size()) {
        QImage grown(needed, QImage::Format_RGB32);
        grown.fill(Qt::black);
        QPainter painter(&grown);
        painter.drawImage(0, 0, canvas_);
        canvas_ = std::move(grown);
    }
    QPainter painter(&canvas_);
    painter.drawImage(0, 0, picture);
}

void PictureSurface::paintEvent(QPaintEvent* event) {
    copyWaiting();
    QPainter painter(this);
    // One rectangle of the area at a time: the controls over the surface cut holes into the
    // area, and painting through such a region the raster engine blends line by line and hands
    // the lines to worker threads, which a start would make for a picture of a few kilobytes.
    // At a scale that is no whole number the rectangles' edges fall between device pixels,
    // where painting them one by one would leave seams: the area is painted whole.
    const qreal scale = devicePixelRatioF();
    if (scale != std::floor(scale)) {
        painter.fillRect(event->rect(), Qt::black);
        painter.drawImage(0, 0, canvas_);
        return;
    }
    for (const QRect& area : event->region()) {
        painter.setClipRect(area);
        painter.fillRect(area, Qt::black);
        painter.drawImage(area.topLeft(), canvas_, area);
    }
}

void PictureSurface::mousePressEvent(QMouseEvent* event) {
    emit mousePressed(event);
}
void PictureSurface::mouseMoveEvent(QMouseEvent* event) {
    emit mouseMoved(event);
}
void PictureSurface::mouseReleaseEvent(QMouseEvent* event) {
    emit mouseReleased(event);
}
void PictureSurface::mouseDoubleClickEvent(QMouseEvent* event) {
    emit mouseDoubleClicked(event);
}

} // namespace zorvel::platform
