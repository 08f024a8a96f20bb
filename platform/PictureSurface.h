#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

namespace zorvel::platform {

// A drawing surface of its own size that shows the last pictures copied onto it; where a
// picture is smaller than the surface, the rest keeps what was there.
class PictureSurface : public QWidget {
    Q_OBJECT
public:
    PictureSurface(const QString& objectName, QSize size, QWidget* parent);

    void copyPicture(const QString& pictureName, const QImage& picture);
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
    QImage canvas_;
    QString pictureName_;
};

} // namespace zorvel::platform
