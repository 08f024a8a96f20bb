#pragma once

#include "platform/PictureSurface.h"

namespace zorvel {

// A picture surface that acts as a button: any press shows the pressed face, every release the
// normal face; a left press and a left release inside make a click, whose action runs before
// the release. The second press of a double click never clicks.
class PictureButton : public platform::PictureSurface {
    Q_OBJECT
public:
    PictureButton(const QString& objectName, QSize size, QWidget* parent);

signals:
    void pressed();
    void released();
    void clicked();

private:
    void onPress(QMouseEvent* event, bool armsClick);
    void onRelease(QMouseEvent* event);

    bool armed_ = false;
};

} // namespace zorvel
