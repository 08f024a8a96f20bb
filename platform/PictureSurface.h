#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

#include <functional>

namespace zorvel::platform {

// A drawing surface of its own size that shows the last pictures copied onto it; where a
// picture is smaller than the surface, the rest keeps what was there. A picture's pixels are
// asked for when the surface is next painted, so that one never seen is never decoded.
class PictureSurface : public QWidget {
    Q_OBJECT
public:
    PictureSurface(const QString& objectName, QSize size, QWidget* parent);

    // `pixels` gives the picture of `size`; a null image leaves the surface as it was.
    void copyPicture(const QString& pictureName, QSize size, std::function<QImage()> pixels);
    // The name of the last picture copied, so that tests can tell what is shown.
    const QString& pictureName() const { return pictureName_; }

signals:
    void mousePressed(QMouseEvent* event);
    void mouseMoved(QMouseEvent* event);
    void mouseReleased(QMouseEvent* event);
    void mouseDoubleClicked(QMouseEvent* event);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void copyWaiting();

    QImage canvas_;
    QString pictureName_;
    // The picture to copy at the next paint, and its size.
    std::function<QImage()> waiting_;
    QSize waitingSize_;
};

} // namespace zorvel::platform
