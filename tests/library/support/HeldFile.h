#pragma once
#ifdef _WIN32

#include "TempFolder.h"

#include <windows.h>

#include <filesystem>
#include <string>

namespace zorvel::testing {

// Another program (zorvel_hold_file, beside the test program) that holds a file open and shares
// it with no one for three seconds from its making on.
class HeldFile {
public:
    HeldFile(const std::string& file, const std::string& ready) {
        wchar_t self[MAX_PATH];
        const DWORD length = ::GetModuleFileNameW(nullptr, self, MAX_PATH);
        std::wstring holder(self, length);
        holder = holder.substr(0, holder.find_last_of(L'\\') + 1) + L"zorvel_hold_file.exe";
        std::wstring command = L"\"" + holder + L"\" \"" + pathOf(file).wstring() + L"\" \"" +
                               pathOf(ready).wstring() + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        if (!::CreateProcessW(holder.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                              nullptr, &startup, &process_))
            return;
        for (int tries = 0; tries < 100 && !std::filesystem::exists(pathOf(ready)); ++tries)
            ::Sleep(50);
        held_ = std::filesystem::exists(pathOf(ready));
    }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;
    // Waits for the other program to let go.
    ~HeldFile() {
        if (process_.hProcess == nullptr)
            return;
        ::WaitForSingleObject(process_.hProcess, 10000);
        ::CloseHandle(process_.hProcess);
        ::CloseHandle(process_.hThread);
    }

    // Whether the other program took the file.
    bool held() const { return held_; }

private:
    PROCESS_INFORMATION process_{};
    bool held_ = false;
};

} // namespace zorvel::testing

#endif
