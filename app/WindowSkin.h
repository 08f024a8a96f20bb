#pragma once

#include "platform/ErrorReport.h"
#include "platform/PictureButton.h"
#include "platform/PictureStore.h"
#include "skin/WindowStates.h"

#include <QWidget>

#include <functional>

namespace zorvel {

// The skinned window's pictures: the background and the picture buttons at the layout's
// places, each button with its hint, showing the face its state gives it, pressed or not, and
// named for assistive technology by what a click does now.
class WindowSkin {
public:
    WindowSkin(QWidget* form, platform::ErrorReport& errors);

    // Controls, named as in the window's layout, in drawing order.
    platform::PictureSurface* Backgrnd = nullptr;
    platform::PictureButton* OpenButton = nullptr;
    platform::PictureButton* ExpandButton = nullptr;
    platform::PictureButton* CloseButton = nullptr;
    platform::PictureButton* HelpButton = nullptr;
    platform::PictureButton* OptionButton = nullptr;
    platform::PictureButton* ViewButton = nullptr;
    platform::PictureButton* ResetButton = nullptr;

    void showBackground(Picture picture) { showPicture(Backgrnd, picture); }
    // `viewShowsDrawn`: whether a click on the view button shows the drawn list now.
    void showFace(SkinButton button, WindowState state, bool viewShowsDrawn, bool pressed);
    void nameButtons(WindowState state, bool viewShowsDrawn);

    // What the background's pointer does, at points in the form's coordinates.
    struct BackgroundPointer {
        std::function<void(int x, int y)> press;
        std::function<void(int x, int y)> move;
        std::function<void()> release;
    };
    // The background's presses (the second of a double click too), moves and releases, each
    // run behind the error report.
    void followBackground(BackgroundPointer pointer);

private:
    void showPicture(platform::PictureSurface* surface, Picture picture);

    QWidget* form_;
    platform::ErrorReport& errors_;
    platform::PictureStore pictures_;
};

} // namespace zorvel
