#pragma once

#include "services/BusyPointer.h"
#include "services/Services.h"

#include <QPointer>
#include <QTextBrowser>
#include <QWidget>

#include <memory>

namespace zorvel::platform {

class QtMessageBoxes : public services::MessageBoxes {
public:
    void setOwner(QWidget* owner) { owner_ = owner; }
    void showError(const std::string& text) override;
    void showMessage(services::MessageKind kind, const std::string& text,
                     const std::string& detail = {}) override;
    bool askYesNo(const std::string& question) override;

private:
    QPointer<QWidget> owner_;
};

class QtOpenDialog : public services::OpenDialog {
public:
    void setOwner(QWidget* owner) { owner_ = owner; }
    std::optional<std::string> chooseDeckList(const std::string& initialFolder) override;
    // Over whichever window of the program is active: the Games window asks for it.
    std::optional<std::string> chooseGamesToImport() override;

private:
    QPointer<QWidget> owner_;
};

// Over whichever window of the program is active: the Games window asks for it.
class QtSaveDialog : public services::SaveDialog {
public:
    std::optional<std::string> chooseCsvFile(const std::string& suggestedPath) override;
};

// Over whichever window of the program is active: the record folder's dialog asks for it.
class QtFolderDialog : public services::FolderDialog {
public:
    std::optional<std::string> chooseFolder(const std::string& current) override;
};

// Over whichever window of the program is active.
class QtTextInput : public services::TextInput {
public:
    std::optional<std::string> askLine(const std::string& question, const std::string& current,
                                       std::size_t maxLength) override;
};

class QtClipboard : public services::Clipboard {
public:
    void setText(const std::string& text) override;
    std::string textAsUtf8() override;
};

class QtShell : public services::Shell {
public:
    void openAddress(const std::string& address) override;
};

// The help file is an HTML page of ours, shown in a window of the program itself.
// The help window is the owner's own window, which it opens above the owner.
class QtHelpViewer : public services::HelpViewer {
public:
    void setOwner(QWidget* owner) { owner_ = owner; }
    bool showContents(const std::string& helpFile) override;
    void showTopic(const std::string& helpFile, const std::string& topic) override;

private:
    QWidget* owner_ = nullptr;
    // Made when first asked for; the owner, where there is one, destroys it with itself.
    QPointer<QTextBrowser> window_;
    std::unique_ptr<QTextBrowser> ownerless_;
};

class QtBusyPointer : public services::BusyPointer {
public:
    void showHourglass() override;
    void showNormal() override;

private:
    bool busy_ = false;
};

// All of the above, for the real program.
struct QtServices {
    QtMessageBoxes messages;
    QtOpenDialog openDialog;
    QtSaveDialog saveDialog;
    QtFolderDialog folderDialog;
    QtTextInput textInput;
    QtClipboard clipboard;
    QtShell shell;
    QtHelpViewer help;
    QtBusyPointer pointer;
};

} // namespace zorvel::platform
