#pragma once

#include "platform/PictureSurface.h"

namespace zorvel::platform {

// A picture surface that acts as a button: any press shows the pressed face, every release the
// normal face; a left press and a left release inside make a click, whose action runs before
// the release. The second press of a double click never clicks. From the keyboard it takes the
// focus by Tab alone, shows a focus mark, and Space or Enter press it.
class PictureButton : public platform::PictureSurface {
    Q_OBJECT
public:
    PictureButton(const QString& objectName, QSize size, QWidget* parent);

    // A whole click without the mouse: pressed face, the action, normal face.
    void press();

signals:
    void pressed();
    void released();
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void onPress(QMouseEvent* event, bool armsClick);
    void onRelease(QMouseEvent* event);

    bool armed_ = false;
};

} // namespace zorvel::platform
