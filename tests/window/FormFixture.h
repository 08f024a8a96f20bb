#pragma once

#include "app/TMasterForm.h"
#include "services/DummyServices.h"

#include <QPoint>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <string>

namespace zorvel::testing {

// A program folder of its own with the real window in it, answered by dummy services.
class FormFixture {
public:
    FormFixture();
    ~FormFixture();

    // Before create(): the settings file and the statistics file beside the program.
    void writeSettings(const std::string& content);
    void writeStatistics();
    std::string settings() const;
    // Lines as the program writes them into a file it makes: with the system's line ends.
    static std::string madeHere(std::string lines);
    QString path(const QString& name) const { return folder_.filePath(name); }

    // A deck list written into the program folder: its path as the dialog answers it.
    std::string writeDeck(const QString& name, const QByteArray& content);
    // A deck list written into the program folder and chosen in the open dialog.
    void openDeckList(const QString& name, const QByteArray& content);

    // The window shown and painted, its lists and options made.
    TMasterForm& create();
    // The window shown, before its first paint.
    TMasterForm& createUnpainted();
    void destroy();
    TMasterForm& form() { return *form_; }

    template <typename Control> Control* control(const char* name) {
        return form_->findChild<Control*>(name);
    }
    QWidget* widget(const char* name) { return control<QWidget>(name); }
    // The name of the picture last copied onto a surface.
    QString picture(const char* surface);
    QString cardDescript();

    // The widget that receives a control's mouse events: a list's client area, else itself.
    QWidget* target(const char* control);
    // The centre of a list row in the list's client area.
    QPoint rowPoint(const char* list, int row);

    // Real mouse events, in the control's own coordinates.
    void press(const char* control, QPoint point = {5, 5}, Qt::MouseButton button = Qt::LeftButton);
    void release(const char* control, QPoint point = {5, 5},
                 Qt::MouseButton button = Qt::LeftButton);
    void click(const char* control, QPoint point = {5, 5}, Qt::MouseButton button = Qt::LeftButton);
    void doubleClick(const char* control, QPoint point = {5, 5});
    void move(const char* control, QPoint point);
    // A key pressed and released while the window is the active one.
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {});
    QPoint windowPoint(const char* control, QPoint point);

    services::DummyServices services;

private:
    QTemporaryDir folder_;
    std::unique_ptr<TMasterForm> form_;
};

} // namespace zorvel::testing
