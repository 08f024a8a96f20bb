#pragma once

#include "services/BusyPointer.h"
#include "services/Services.h"

namespace zorvel {

// What the window reaches the world through; tests answer with services::DummyServices.
struct FormServices {
    services::MessageBoxes& messages;
    services::OpenDialog& openDialog;
    services::SaveDialog& saveDialog;
    services::FolderDialog& folderDialog;
    services::TextInput& textInput;
    services::Clipboard& clipboard;
    services::Shell& shell;
    services::HelpViewer& help;
    services::BusyPointer& pointer;
};

} // namespace zorvel
