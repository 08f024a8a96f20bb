// The file layer on Windows: UTF-8 paths inside the program, UTF-16 at the API, long paths,
// files shared with other programs while they are read.
#include "base/Files.h"
#include "base/WindowsHandle.h"
#include "base/WindowsText.h"

#include <windows.h>

#include <aclapi.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <chrono>
#include <iterator>
#include <thread>
#include <utility>
#include <vector>

namespace zorvel::files {
namespace {

bool isAbsolute(const std::wstring& path) {
    return (path.size() >= 3 && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/')) ||
           path.rfind(L"\\\\", 0) == 0;
}

std::wstring fullPath(const std::wstring& path) {
    if (isAbsolute(path))
        return path;
    const DWORD length = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (length == 0)
        return path;
    std::wstring full(length, L'\0');
    const DWORD written = ::GetFullPathNameW(path.c_str(), length, full.data(), nullptr);
    if (written == 0 || written >= length)
        return path;
    full.resize(written);
    return full;
}

// The path as the API takes it: full, with backslashes, and marked so that paths longer than
// 260 characters work.
std::wstring apiPath(const std::string& path) {
    std::wstring result = wide(path);
    for (wchar_t& c : result)
        if (c == L'/')
            c = L'\\';
    if (result.rfind(L"\\\\?\\", 0) == 0)
        return result;
    result = fullPath(result);
    if (result.rfind(L"\\\\", 0) == 0)
        return L"\\\\?\\UNC\\" + result.substr(2);
    return L"\\\\?\\" + result;
}

using Handle = WindowsHandle;

bool isSharingViolation(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
           error == ERROR_UNABLE_TO_REMOVE_REPLACED;
}

// Another program may hold the file open without sharing it for a moment: it is tried again for
// up to a second before the failure stands. Most holders (a scanner, an indexer) let go within
// milliseconds, so the waits start short.
template <typename Attempt> auto retryWhileShared(Attempt attempt) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    auto pause = std::chrono::milliseconds(1);
    for (;;) {
        auto result = attempt();
        if (result || !isSharingViolation(::GetLastError()) ||
            std::chrono::steady_clock::now() >= until)
            return result;
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(50));
    }
}

// A temporary or backup of our own: a scanner or indexer that opened the fresh file holds it
// for a moment, and the name would stay behind until it is a minute old.
void removeOwnFile(const std::wstring& path) {
    retryWhileShared([&] {
        return ::DeleteFileW(path.c_str()) != 0 || ::GetLastError() == ERROR_FILE_NOT_FOUND;
    });
}

Handle openFile(const std::wstring& path, DWORD access, DWORD share, DWORD disposition,
                DWORD flags = FILE_ATTRIBUTE_NORMAL) {
    return retryWhileShared([&] {
        return Handle(
            ::CreateFileW(path.c_str(), access, share, nullptr, disposition, flags, nullptr));
    });
}

constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

bool writeAllAt(HANDLE file, std::string_view content, std::uint64_t offset) {
    while (!content.empty()) {
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(offset);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32);
        const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(content.size(), 1 << 30));
        DWORD written = 0;
        if (!::WriteFile(file, content.data(), wanted, &written, &at) || written == 0)
            return false;
        content.remove_prefix(written);
        offset += written;
    }
    return true;
}

bool setSize(HANDLE file, std::uint64_t size) {
    LARGE_INTEGER end;
    end.QuadPart = static_cast<LONGLONG>(size);
    return ::SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && ::SetEndOfFile(file);
}

DWORD attributesOf(const std::wstring& path) {
    return ::GetFileAttributesW(path.c_str());
}

std::wstring folderOf(const std::wstring& path) {
    const auto slash = path.find_last_of(L'\\');
    return slash == std::wstring::npos ? L"." : path.substr(0, slash);
}

std::wstring nameOf(const std::wstring& path) {
    const auto slash = path.find_last_of(L'\\');
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// The security identifier of the user the program runs as.
PSID currentUser() {
    static const std::vector<unsigned char> user = [] {
        std::vector<unsigned char> buffer;
        HANDLE token = nullptr;
        if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token))
            return buffer;
        const Handle tokenHandle(token);
        DWORD size = 0;
        ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
        buffer.resize(size);
        if (size == 0 || !::GetTokenInformation(token, TokenUser, buffer.data(), size, &size))
            buffer.clear();
        return buffer;
    }();
    return user.empty() ? nullptr : reinterpret_cast<const TOKEN_USER*>(user.data())->User.Sid;
}

// Whether the user owns the file: a shared portable folder holds other users' files too.
bool ownedByUser(const std::wstring& path) {
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (::GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner,
                                nullptr, nullptr, nullptr, &descriptor) != ERROR_SUCCESS)
        return false;
    const PSID user = currentUser();
    const bool owned = owner != nullptr && user != nullptr && ::EqualSid(owner, user);
    ::LocalFree(descriptor);
    return owned;
}

// Temporaries of this file that a killed run of this user left behind. Only while the file
// itself is there: without it, a temporary may hold the only copy of the settings.
void removeStaleTemporaries(const std::wstring& target) {
    if (attributesOf(target) == INVALID_FILE_ATTRIBUTES)
        return;
    WIN32_FIND_DATAW found;
    const HANDLE search = ::FindFirstFileW((target + L".tmp*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    const std::string name = narrow(nameOf(target));
    // A write under way holds its temporary without sharing it, and a younger one than this may
    // be between its writing and its replacement.
    FILETIME now{};
    ::GetSystemTimeAsFileTime(&now);
    const auto ticks = [](const FILETIME& time) {
        return (std::uint64_t(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    };
    const std::uint64_t staleBefore = ticks(now) - std::uint64_t(StaleTemporarySeconds) * 10000000;
    do {
        const std::wstring temporary = folderOf(target) + L"\\" + found.cFileName;
        if (isTemporaryOf(narrow(found.cFileName), name) &&
            !(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
            ticks(found.ftLastWriteTime) < staleBefore && ownedByUser(temporary))
            ::DeleteFileW(temporary.c_str());
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
}

// The folder the environment names, as Windows sets it at logon and as a test or a portable
// setup may set it; else the known folder.
std::string knownFolder(const wchar_t* variable, REFKNOWNFOLDERID which, const char* name) {
    wchar_t named[MAX_PATH];
    const DWORD length = ::GetEnvironmentVariableW(variable, named, MAX_PATH);
    if (length > 0 && length < MAX_PATH && isAbsolute(named))
        return narrow(named) + "\\" + name + "\\";
    PWSTR folder = nullptr;
    if (::SHGetKnownFolderPath(which, KF_FLAG_CREATE, nullptr, &folder) != S_OK) {
        ::CoTaskMemFree(folder);
        return {};
    }
    std::string result = narrow(folder) + "\\" + name + "\\";
    ::CoTaskMemFree(folder);
    return result;
}

class Replacement {
public:
    Replacement(const std::string& path, std::string_view content, const WriteFaults& faults)
        : path_(path), target_(apiPath(path)), content_(content), faults_(faults) {}

    bool run(Links links) {
        const DWORD attributes = attributesOf(target_);
        exists_ = attributes != INVALID_FILE_ATTRIBUTES;
        // A read-only file is one the user said must not be written.
        if (exists_ && (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY |
                                      FILE_ATTRIBUTE_DEVICE)))
            return false;
        if (exists_ && links == Links::Refuse && (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
            return false;
        if (exists_) {
            // Opening for update proves the file itself may be written, which a replacement
            // would not; a file shared through hard links is written where it is.
            Handle old = openFile(target_, GENERIC_READ | GENERIC_WRITE, ShareAll, OPEN_EXISTING);
            BY_HANDLE_FILE_INFORMATION information{};
            if (!old || !::GetFileInformationByHandle(old.get(), &information))
                return false;
            old.close();
            if (information.nNumberOfLinks > 1)
                return writeInPlace();
        }
        removeStaleTemporaries(target_);

        std::wstring temporary;
        Handle file = createTemporary(temporary);
        if (!file)
            return exists_ && ::GetLastError() == ERROR_ACCESS_DENIED && writeInPlace();
        const bool written =
            step(WriteStep::WriteTemporary, [&] { return writeAllAt(file.get(), content_, 0); }) &&
            step(WriteStep::SyncTemporary, [&] { return ::FlushFileBuffers(file.get()) != 0; }) &&
            // The replacement keeps the old file's security and attributes: no mode to give.
            step(WriteStep::ModeTemporary, [] { return true; }) && file.close();
        if (!written) {
            file.close();
            removeOwnFile(temporary);
            return false;
        }
        if (!step(WriteStep::Rename, [&] { return putInPlace(temporary); })) {
            const DWORD error = ::GetLastError();
            const bool writtenInPlace = exists_ && error == ERROR_ACCESS_DENIED && writeInPlace();
            // Once the file holds the new text, neither copy beside it is needed any more.
            if (writtenInPlace || !temporaryMayBeTheOnlyCopy_)
                removeOwnFile(temporary);
            if (writtenInPlace && !backup_.empty())
                removeOwnFile(backup_);
            return writtenInPlace;
        }
        return true;
    }

private:
    // The new file takes the old one's place, keeping its security and attributes. Another
    // program may take the name in the middle of a replacement (re-creating a file it finds
    // missing; a scanner holding the new file): the old file then stands under the backup name
    // and the new one under the temporary's, and the new one is moved into place before the old
    // one's other name goes. False leaves the old file in place, or else keeps the temporary.
    bool putInPlace(const std::wstring& temporary) {
        if (!exists_)
            return moveIntoPlace(temporary);
        backup_ = apiPath(temporaryName(path_));
        const std::wstring& backup = backup_;
        const bool replaced = retryWhileShared([&] {
            return ::ReplaceFileW(target_.c_str(), temporary.c_str(), backup.c_str(),
                                  REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != 0;
        });
        const DWORD error = ::GetLastError();
        if (replaced) {
            removeOwnFile(backup);
            return true;
        }
        // Some paths it refuses by name (under Wine, those past about 320 characters): the new
        // file then takes the old one's place by a move, as a new file does.
        if (error == ERROR_INVALID_NAME)
            return moveIntoPlace(temporary);
        if (error != ERROR_UNABLE_TO_MOVE_REPLACEMENT &&
            error != ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) {
            ::SetLastError(error);
            return false;
        }
        if (moveIntoPlace(temporary)) {
            removeOwnFile(backup);
            return true;
        }
        const DWORD moveError = ::GetLastError();
        // The old file goes back where nothing stands now; the new one stays under its own name.
        if (attributesOf(target_) == INVALID_FILE_ATTRIBUTES)
            ::MoveFileExW(backup.c_str(), target_.c_str(), MOVEFILE_WRITE_THROUGH);
        temporaryMayBeTheOnlyCopy_ = attributesOf(target_) == INVALID_FILE_ATTRIBUTES ||
                                     attributesOf(backup) != INVALID_FILE_ATTRIBUTES;
        ::SetLastError(moveError);
        return false;
    }

    bool moveIntoPlace(const std::wstring& temporary) const {
        return retryWhileShared([&] {
            return ::MoveFileExW(temporary.c_str(), target_.c_str(),
                                 MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
        });
    }

    Handle createTemporary(std::wstring& temporary) {
        for (int attempt = 0; attempt < 16; ++attempt) {
            temporary = apiPath(temporaryName(path_));
            if (const auto failing = faults_.find(WriteStep::CreateTemporary);
                failing != faults_.end()) {
                ::SetLastError(static_cast<DWORD>(failing->second));
                return Handle();
            }
            Handle file(::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
            if (file || ::GetLastError() != ERROR_FILE_EXISTS)
                return file;
        }
        return Handle();
    }

    // Other tools read the file while it is written and know nothing of a recovery: after each
    // step, a failure leaves a file that reads as the old settings or as the new ones. Blank
    // lines read as nothing. A file that grows first gets blank lines beyond its old end (still
    // the old settings, and the room for the new ones taken before a byte of them is written),
    // then the new text over all of it in one write. A file that shrinks gets the new text
    // padded with blank lines to its old length in one write (the new settings), and only once
    // that is on disk is it cut to the new length.
    bool writeInPlace() {
        Handle file =
            openFile(target_, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, OPEN_EXISTING);
        LARGE_INTEGER old{};
        if (!file || !::GetFileSizeEx(file.get(), &old))
            return false;
        const auto oldSize = static_cast<std::uint64_t>(old.QuadPart);
        const auto newSize = static_cast<std::uint64_t>(content_.size());
        if (newSize > oldSize) {
            const std::string blank(static_cast<std::size_t>(newSize - oldSize), '\n');
            if (!step(WriteStep::ReserveInPlace,
                      [&] {
                          return writeAllAt(file.get(), blank, oldSize) &&
                                 ::FlushFileBuffers(file.get());
                      }) ||
                !step(WriteStep::WriteInPlace,
                      [&] { return writeAllAt(file.get(), content_, 0); })) {
                const DWORD error = ::GetLastError();
                setSize(file.get(), oldSize);
                ::SetLastError(error);
                return false;
            }
            return ::FlushFileBuffers(file.get()) && file.close();
        }
        std::string padded(content_);
        padded.append(static_cast<std::size_t>(oldSize - newSize), '\n');
        if (!step(WriteStep::WriteInPlace, [&] { return writeAllAt(file.get(), padded, 0); }))
            return false;
        return ::FlushFileBuffers(file.get()) &&
               (newSize == oldSize ||
                (setSize(file.get(), newSize) && ::FlushFileBuffers(file.get()))) &&
               file.close();
    }

    template <typename Operation> bool step(WriteStep which, Operation operation) const {
        if (const auto failing = faults_.find(which); failing != faults_.end()) {
            ::SetLastError(static_cast<DWORD>(failing->second));
            return false;
        }
        return operation();
    }

    std::string path_;
    std::wstring target_;
    std::string_view content_;
    const WriteFaults& faults_;
    bool exists_ = false;
    // Where the old file stands while a replacement is under way.
    std::wstring backup_;
    // A replacement stopped halfway: the temporary may hold the only copy of the new content.
    bool temporaryMayBeTheOnlyCopy_ = false;
};

} // namespace

bool isNotFound(int code) {
    return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND;
}

bool isAccessDenied(int code) {
    return code == ERROR_ACCESS_DENIED;
}

std::string systemMessage(int code) {
    wchar_t* text = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring message(text != nullptr ? text : L"", length);
    ::LocalFree(text);
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' ||
                                message.back() == L'.' || message.back() == L' '))
        message.pop_back();
    return message.empty() ? "error " + std::to_string(code) : narrow(message);
}

int notRegularFileCode() {
    return ERROR_BAD_FILE_TYPE;
}

int isFolderCode() {
    return ERROR_DIRECTORY;
}

int fileTooLargeCode() {
    return ERROR_FILE_TOO_LARGE;
}

int accessDeniedCode() {
    return ERROR_ACCESS_DENIED;
}

ReadFile::ReadFile(const std::string& path, Links links) {
    // Other programs may go on reading, writing and removing the file while it is read.
    // A folder opens too, so that it is told apart from a file that may not be read.
    Handle file = openFile(apiPath(path), GENERIC_READ, ShareAll, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS |
                               (links == Links::Refuse ? FILE_FLAG_OPEN_REPARSE_POINT : 0));
    if (!file) {
        error_ = static_cast<int>(::GetLastError());
        return;
    }
    BY_HANDLE_FILE_INFORMATION information{};
    LARGE_INTEGER size{};
    if (::GetFileType(file.get()) != FILE_TYPE_DISK)
        error_ = notRegularFileCode();
    else if (!::GetFileInformationByHandle(file.get(), &information))
        error_ = static_cast<int>(::GetLastError());
    else if (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        error_ = isFolderCode();
    else if (links == Links::Refuse &&
             (information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
        error_ = notRegularFileCode();
    else if (!::GetFileSizeEx(file.get(), &size))
        error_ = static_cast<int>(::GetLastError());
    else
        size_ = static_cast<std::uint64_t>(size.QuadPart);
    handle_ = reinterpret_cast<std::intptr_t>(file.release());
}

ReadFile::~ReadFile() {
    if (handle_ != -1)
        ::CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

std::optional<std::size_t> ReadFile::readAt(void* into, std::uint64_t offset, std::size_t wanted,
                                            int& error) const {
    auto* bytes = static_cast<unsigned char*>(into);
    std::size_t got = 0;
    while (got < wanted) {
        OVERLAPPED at{};
        const std::uint64_t position = offset + got;
        at.Offset = static_cast<DWORD>(position);
        at.OffsetHigh = static_cast<DWORD>(position >> 32);
        DWORD count = 0;
        const DWORD asked = static_cast<DWORD>(std::min<std::size_t>(wanted - got, 1 << 30));
        if (!::ReadFile(reinterpret_cast<HANDLE>(handle_), bytes + got, asked, &count, &at)) {
            const DWORD failure = ::GetLastError();
            if (failure == ERROR_HANDLE_EOF)
                break;
            error = static_cast<int>(failure);
            return std::nullopt;
        }
        if (count == 0)
            break;
        got += count;
    }
    return got;
}

bool replaceFile(const std::string& path, std::string_view content, Links links,
                 const WriteFaults& faults) {
    return Replacement(path, content, faults).run(links);
}

bool createFileWhole(const std::string& path, std::string_view content) {
    const std::wstring temporary = apiPath(temporaryName(path));
    Handle file(::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return false;
    const bool written =
        writeAllAt(file.get(), content, 0) && ::FlushFileBuffers(file.get()) && file.close();
    // Never over what is there: a file made meanwhile by another start stays.
    const bool there =
        written &&
        (::MoveFileExW(temporary.c_str(), apiPath(path).c_str(), MOVEFILE_WRITE_THROUGH) ||
         ::GetLastError() == ERROR_ALREADY_EXISTS || ::GetLastError() == ERROR_FILE_EXISTS);
    removeOwnFile(temporary);
    return there;
}

bool mayReplace(const std::string& path, Links links) {
    const DWORD attributes = attributesOf(apiPath(path));
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return true;
    if (links == Links::Refuse && (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return false;
    return !(attributes &
             (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DEVICE));
}

// Windows says who may write a folder in its access lists: a file made and dropped at once is
// the answer that holds.
bool folderWritable(const std::string& folder) {
    const std::string probe =
        (folder.empty() ? std::string(".\\") : folder) + temporaryName("zorvel-probe");
    const Handle file(::CreateFileW(apiPath(probe).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    return static_cast<bool>(file);
}

bool exists(const std::string& path) {
    return attributesOf(apiPath(path)) != INVALID_FILE_ATTRIBUTES;
}

bool isRegularFile(const std::string& path) {
    const DWORD attributes = attributesOf(apiPath(path));
    return attributes != INVALID_FILE_ATTRIBUTES &&
           !(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE));
}

std::string makersSettingsFolder() {
    return knownFolder(L"APPDATA", FOLDERID_RoamingAppData, "Quillox");
}

std::string programStateFolder() {
    return knownFolder(L"LOCALAPPDATA", FOLDERID_LocalAppData, "Zorvel");
}

std::string programDataFolder() {
    return programStateFolder();
}

bool createPrivateFolder(const std::string& folder) {
    return createFolders(folder);
}

bool isPrivateFolder(const std::string& folder) {
    const DWORD attributes = attributesOf(apiPath(folder));
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::vector<std::string> regularFilesIn(const std::string& folder) {
    std::vector<std::string> names;
    // Past the \\?\ mark a doubled separator is no separator.
    std::wstring pattern = apiPath(folder);
    while (pattern.back() == L'\\')
        pattern.pop_back();
    WIN32_FIND_DATAW found;
    const HANDLE search = ::FindFirstFileW((pattern + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        if (!(found.dwFileAttributes &
              (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE)))
            names.push_back(narrow(found.cFileName));
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
    return names;
}

void removeStaleTemporaries(const std::string& target) {
    removeStaleTemporaries(apiPath(target));
}

// A temporary's filler holds it without sharing its deletion, but lets go before its rename: an
// unheld one is told from one between the two by its age alone.
void removeUnheldTemporaries(const std::string& target) {
    removeStaleTemporaries(apiPath(target));
}

HeldTemporary::HeldTemporary(const std::string& target) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::string path = temporaryName(target);
        const WindowsHandle made(
            ::CreateFileW(apiPath(path).c_str(), GENERIC_READ,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (made) {
            path_ = std::move(path);
            return;
        }
        if (::GetLastError() != ERROR_FILE_EXISTS)
            return;
    }
}

HeldTemporary::~HeldTemporary() = default;

std::string hostName() {
    wchar_t name[256];
    DWORD length = static_cast<DWORD>(std::size(name));
    if (!::GetComputerNameExW(ComputerNameDnsHostname, name, &length))
        return {};
    return narrow(std::wstring_view(name, length));
}

bool makePrivateFile(const std::string& path) {
    const WindowsHandle file(::CreateFileW(
        apiPath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    BY_HANDLE_FILE_INFORMATION information{};
    return file && ::GetFileInformationByHandle(file.get(), &information) &&
           (information.dwFileAttributes &
            (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
}

bool renameFile(const std::string& from, const std::string& to) {
    return ::MoveFileExW(apiPath(from).c_str(), apiPath(to).c_str(), MOVEFILE_WRITE_THROUGH) != 0;
}

bool moveOver(const std::string& from, const std::string& to) {
    const std::wstring source = apiPath(from);
    const std::wstring target = apiPath(to);
    return retryWhileShared([&] {
        if (::MoveFileExW(source.c_str(), target.c_str(),
                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return true;
        // A file open elsewhere without leave to delete it refuses to be replaced as access
        // denied: a synchronisation client reading it lets go as a sharer does.
        if (::GetLastError() == ERROR_ACCESS_DENIED &&
            attributesOf(target) != INVALID_FILE_ATTRIBUTES)
            ::SetLastError(ERROR_SHARING_VIOLATION);
        return false;
    });
}

std::string_view nativeLineEnding() {
    return "\r\n";
}

std::string absolutePath(const std::string& path) {
    return narrow(fullPath(wide(path)));
}

bool removeFile(const std::string& path) {
    return ::DeleteFileW(apiPath(path).c_str()) || ::GetLastError() == ERROR_FILE_NOT_FOUND ||
           ::GetLastError() == ERROR_PATH_NOT_FOUND;
}

bool createFolders(const std::string& folder) {
    const std::wstring full = apiPath(folder);
    // After the \\?\ mark and the drive or server, each folder in turn.
    std::size_t at = full.find(L'\\', 4);
    while (at != std::wstring::npos) {
        at = full.find(L'\\', at + 1);
        const std::wstring partial = full.substr(0, at);
        if (!::CreateDirectoryW(partial.c_str(), nullptr) &&
            ::GetLastError() != ERROR_ALREADY_EXISTS && ::GetLastError() != ERROR_ACCESS_DENIED)
            return false;
    }
    const DWORD attributes = attributesOf(full);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

FileVersion versionOf(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(apiPath(path).c_str(), GetFileExInfoStandard, &data))
        return {};
    return {
        static_cast<std::int64_t>((std::uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow),
        static_cast<std::int64_t>((std::uint64_t(data.ftLastWriteTime.dwHighDateTime) << 32) |
                                  data.ftLastWriteTime.dwLowDateTime)};
}

// A handle of its own asks nothing of the file: Windows' locks belong to the handle that took
// them, which this one leaves alone.
bool sameFile(const std::string& one, const std::string& other) {
    const auto identity =
        [](const std::string& path) -> std::optional<std::pair<DWORD, std::uint64_t>> {
        const WindowsHandle file(::CreateFileW(
            apiPath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        BY_HANDLE_FILE_INFORMATION information{};
        if (!file || !::GetFileInformationByHandle(file.get(), &information))
            return std::nullopt;
        return std::pair(information.dwVolumeSerialNumber,
                         (std::uint64_t(information.nFileIndexHigh) << 32) |
                             information.nFileIndexLow);
    };
    const auto first = identity(one);
    return first && first == identity(other);
}

} // namespace zorvel::files
