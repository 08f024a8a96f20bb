// Zorvel: a deck tracker for the card game ChronX that sits beside the game's window.
#include "app/TMasterForm.h"
#include "platform/DisplayPlatform.h"
#include "platform/QtServices.h"

#include <QApplication>
#include <QFile>
#include <QIcon>

int main(int, char** argv) {
    zorvel::platform::preferPlatformThatPlacesWindows();
    // The program takes no command line; Qt sees only the program's name.
    int argumentCount = 1;
    QApplication application(argumentCount, argv);
    QApplication::setApplicationName(zorvel::services::ApplicationTitle);
    QApplication::setWindowIcon(QIcon(":/zorvel.png"));
    // One face for the window, its menu and its boxes, so that no second font is loaded.
    QApplication::setFont(zorvel::TMasterForm::windowFont());

    zorvel::platform::QtServices services;
    zorvel::TMasterForm form({services.messages, services.openDialog, services.clipboard,
                              services.shell, services.help, services.pointer},
                             QFile::encodeName(QApplication::applicationFilePath()).toStdString(),
                             ZORVEL_HELP_FILE);
    services.messages.setOwner(&form);
    services.openDialog.setOwner(&form);
    form.show();
    return QApplication::exec();
}
