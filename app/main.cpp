// Zorvel: a deck tracker for the card game ChronX that sits beside the game's window.
#include "ZorvelVersion.h"
#include "app/TMasterForm.h"
#include "base/Files.h"
#include "base/ProgramStart.h"
#include "platform/Accessibility.h"
#include "platform/DisplayPlatform.h"
#include "platform/FilePaths.h"
#include "platform/ProgramIcon.h"
#include "platform/QtServices.h"
#include "platform/SingleInstance.h"
#include "platform/TerminationRequest.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

// The deck list file named on the command line, if any, as the file layer's bytes of an absolute
// path: a name in no character set stays exactly as it was given. --help and --version answer
// here, before anything needs a display, and end the process.
std::optional<std::string> deckListArgument(int argc, char** argv) {
    const std::vector<std::string> given = zorvel::programArguments(argc, argv);
    // Most starts name nothing; the parser's set-up would cost them half a millisecond.
    if (given.empty())
        return std::nullopt;
    // Read without an application object: one made and dropped here costs every start.
    QStringList arguments{QStringLiteral("zorvel")};
    for (const std::string& argument : given)
        arguments << zorvel::platform::fromSystemPath(argument);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Keeps track of a ChronX deck beside the game's window."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("deck-list"),
                                 QStringLiteral("A deck list file to load at start."),
                                 QStringLiteral("[deck-list]"));
    auto refuse = [](const QString& why) {
        zorvel::useStartingConsole();
        std::fprintf(stderr, "zorvel: %s\n", qPrintable(why));
        std::exit(2);
    };
    if (!parser.parse(arguments))
        refuse(parser.errorText());
    if (parser.isSet(help)) {
        QString text = parser.helpText();
        text.replace(QStringLiteral("<executable_name>"), QStringLiteral("zorvel"));
        zorvel::useStartingConsole();
        std::fputs(qPrintable(text), stdout);
        std::exit(0);
    }
    if (parser.isSet(version)) {
        zorvel::useStartingConsole();
        std::puts("Zorvel " ZORVEL_VERSION);
        std::exit(0);
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1)
        refuse(QStringLiteral("one deck list file at most"));
    if (files.isEmpty())
        return std::nullopt;
    // The one argument that is no option, as given; the parser sees it through a conversion.
    bool optionsEnded = false;
    for (const std::string& argument : given) {
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (optionsEnded || argument.empty() || argument.front() != '-' || argument == "-")
            return zorvel::files::absolutePath(argument);
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    const std::optional<std::string> deckList = deckListArgument(argc, argv);
    if (!zorvel::platform::displayToShowOn()) {
        std::fprintf(stderr, "zorvel: no display to show the window on (DISPLAY and "
                             "WAYLAND_DISPLAY are not set)\n");
        return 1;
    }
    zorvel::platform::preferPlatformThatPlacesWindows();
    // Qt sees only the program's name: the command line is the program's own.
    int argumentCount = 1;
    QApplication application(argumentCount, argv);
    QApplication::setApplicationName(zorvel::services::ApplicationTitle);
    // One face for the window, its menu and its boxes, so that no second font is loaded.
    QApplication::setFont(zorvel::TMasterForm::windowFont());
    zorvel::platform::installAccessibility();

    // A second start hands its file to the Zorvel already running and ends.
    zorvel::platform::SingleInstance instance;
    if (instance.handToRunning(deckList.value_or(std::string()))) {
        if (deckList && deckList->size() > zorvel::platform::SingleInstance::MaxPathBytes) {
            zorvel::useStartingConsole();
            std::fprintf(stderr, "zorvel: the deck list's path is too long to be opened\n");
            return 1;
        }
        return 0;
    }

    zorvel::platform::QtServices services;
    zorvel::TMasterForm form(
        {services.messages, services.openDialog, services.saveDialog, services.folderDialog,
         services.textInput, services.clipboard, services.shell, services.help, services.pointer},
        zorvel::platform::systemPath(QDir::toNativeSeparators(QApplication::applicationFilePath())),
        // The help page stands beside the program, where every install
        // and the build put it.
        zorvel::platform::systemPath(QDir::toNativeSeparators(QApplication::applicationDirPath() +
                                                              QStringLiteral("/Zorvel.hlp"))));
    services.messages.setOwner(&form);
    services.openDialog.setOwner(&form);
    services.help.setOwner(&form);
    form.show();
    zorvel::platform::giveProgramIcon();
    // Ended by the session or the system, the program closes as the Close button closes it.
    zorvel::platform::TerminationRequest termination;
    QObject::connect(&termination, &zorvel::platform::TerminationRequest::requested, &form,
                     [&form, &instance] {
                         instance.stopListening();
                         form.endForSystem();
                     });
    QObject::connect(
        &instance, &zorvel::platform::SingleInstance::handedOver, &form,
        [&form](const QByteArray& file) { form.showForSecondStart(file.toStdString()); });
    if (deckList)
        form.openDeckListFileExpanded(*deckList);
    const int status = QApplication::exec();
    // Before the exit's saves: a start meanwhile finds no Zorvel here, instead of one that no
    // longer answers, and runs its own.
    instance.stopListening();
    return status;
}
