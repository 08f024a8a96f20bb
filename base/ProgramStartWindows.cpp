/*
 * Takes the arguments from the system's UTF-16 command line instead of argv, and points stdout and
 * stderr at the parent's console.
 */
#include "base/ProgramStart.h"
#include "base/WindowsText.h"

#include <windows.h>

#include <shellapi.h>

#include <cstdio>

namespace zorvel {

std::vector<std::string> programArguments(int, char**) {
    int count = 0;
    wchar_t** arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::string> result;
    // Starts at 1 to skip the program's name; a failed split gives an empty list.
    for (int i = 1; arguments != nullptr && i < count; ++i)
        result.push_back(narrow(arguments[i]));
    ::LocalFree(arguments);
    return result;
}

void useStartingConsole() {
    const HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
    // An output of known type is already connected, so it is kept.
    if (output != nullptr && output != INVALID_HANDLE_VALUE &&
        ::GetFileType(output) != FILE_TYPE_UNKNOWN)
        return;
    if (!::AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    std::FILE* reopened = nullptr;
    ::freopen_s(&reopened, "CONOUT$", "w", stdout);
    ::freopen_s(&reopened, "CONOUT$", "w", stderr);
}

} // namespace zorvel
