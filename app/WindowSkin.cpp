#include "app/WindowSkin.h"

#include "app/WindowLayout.h"
#include "base/Errors.h"

#include <QMouseEvent>
#include <QTimer>

#include <exception>
#include <string>

namespace zorvel {

WindowSkin::WindowSkin(QWidget* form, platform::ErrorReport& errors)
    : form_(form), errors_(errors) {
    Backgrnd = layout::placed(
        new platform::PictureSurface("Backgrnd", layout::Backgrnd.size(), form), layout::Backgrnd);
    auto button = [form](const char* name, const QRect& area, const char* hint) {
        auto* control = layout::placed(new platform::PictureButton(name, area.size(), form), area);
        control->setToolTip(hint);
        return control;
    };
    OpenButton = button("OpenButton", layout::OpenButton, "Click here to load a deck file");
    ExpandButton =
        button("ExpandButton", layout::ExpandButton, "Click here to expand/reduce Zorvel");
    CloseButton = button("CloseButton", layout::CloseButton, "");
    HelpButton = button("HelpButton", layout::HelpButton, "");
    OptionButton = button("OptionButton", layout::OptionButton, "Click here to see Zorvel options");
    ViewButton = button("ViewButton", layout::ViewButton,
                        "Click here to switch between cards in deck and drawn cards");
    ResetButton = button("ResetButton", layout::ResetButton, "Click here to reset the deck");
}

void WindowSkin::showPicture(platform::PictureSurface* surface, Picture picture) {
    const PictureInfo& info = pictureInfo(picture);
    // Decoded when the surface is painted: the faces of the buttons that the collapsed window
    // does not show cost a start nothing. A picture that cannot be read is reported as soon as
    // that paint is over, and the surface keeps what it showed.
    surface->copyPicture(info.name, QSize(info.width, info.height), [this, picture] {
        try {
            return pictures_.image(picture);
        } catch (const std::exception& error) {
            QTimer::singleShot(0, form_, [&errors = errors_, message = std::string(error.what())] {
                errors.report(ZorvelError(message));
            });
            return QImage();
        }
    });
}

void WindowSkin::showFace(SkinButton button, WindowState state, bool viewShowsDrawn, bool pressed) {
    platform::PictureButton* const surfaces[] = {
        OpenButton, ExpandButton, CloseButton, HelpButton, OptionButton, ResetButton, ViewButton};
    const ButtonFaces faces = facesOf(button, state, viewShowsDrawn);
    showPicture(surfaces[static_cast<int>(button)], pressed ? faces.pressed : faces.normal);
}

void WindowSkin::nameButtons(WindowState state, bool viewShowsDrawn) {
    const std::pair<platform::PictureButton*, SkinButton> buttons[] = {
        {OpenButton, SkinButton::Open},     {ExpandButton, SkinButton::Expand},
        {CloseButton, SkinButton::Close},   {HelpButton, SkinButton::Help},
        {OptionButton, SkinButton::Option}, {ResetButton, SkinButton::Reset},
        {ViewButton, SkinButton::View}};
    for (const auto& [surface, button] : buttons)
        surface->setAccessibleName(facesOf(button, state, viewShowsDrawn).name);
}

void WindowSkin::followBackground(BackgroundPointer pointer) {
    // The pointer's positions come from the screen, so a window that the system has not yet
    // finished moving still drags smoothly.
    const auto point = [form = form_](QMouseEvent* event) {
        return event->globalPosition().toPoint() - form->pos();
    };
    const auto press = [this, point, pointer](QMouseEvent* event) {
        errors_.run([&] {
            const QPoint at = point(event);
            pointer.press(at.x(), at.y());
        });
    };
    QObject::connect(Backgrnd, &platform::PictureSurface::mousePressed, form_, press);
    // The second press of a double click is a press all the same.
    QObject::connect(Backgrnd, &platform::PictureSurface::mouseDoubleClicked, form_, press);
    QObject::connect(Backgrnd, &platform::PictureSurface::mouseMoved, form_,
                     [this, point, pointer](QMouseEvent* event) {
                         errors_.run([&] {
                             // A move with no button held: the release went elsewhere (another
                             // program took the pointer), so the drag is over before this move
                             // could carry the window.
                             if (event->buttons() == Qt::NoButton)
                                 pointer.release();
                             const QPoint at = point(event);
                             pointer.move(at.x(), at.y());
                         });
                     });
    QObject::connect(Backgrnd, &platform::PictureSurface::mouseReleased, form_,
                     [this, pointer](QMouseEvent*) { errors_.run(pointer.release); });
}

} // namespace zorvel
