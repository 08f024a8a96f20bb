// The file layer on POSIX systems.
#include "base/Files.h"
#include "base/PathText.h"
#include "base/PosixDescriptor.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utility>

namespace zorvel::files {
namespace {

bool writeAllAt(int fd, std::string_view content, off_t offset) {
    while (!content.empty()) {
        const ssize_t count = ::pwrite(fd, content.data(), content.size(), offset);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        content.remove_prefix(static_cast<std::size_t>(count));
        offset += count;
    }
    return true;
}

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file mode mask, read without setting it: setting it to read it races with every thread
// that creates a file meanwhile. Where it cannot be read, the most private mask stands in.
mode_t currentUmask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("Umask:", 0) == 0)
            return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8) & 0777);
    return 077;
}

void syncFolder(const std::string& folder) {
    const PosixDescriptor handle(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (handle)
        ::fsync(handle.get());
}

// The rule Linux applies to links in folders that others may write: a link (symbolic, or a
// second name of a file) is believed only when it is the user's or the administrator's own, in
// a folder no one else may write.
bool linkTrusted(const std::string& path, const struct stat& link) {
    const uid_t user = ::geteuid();
    if (link.st_uid != user && link.st_uid != 0)
        return false;
    struct stat folder {};
    if (::stat(folderOf(path).c_str(), &folder) != 0)
        return false;
    return (folder.st_uid == user || folder.st_uid == 0) &&
           (folder.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// A file with other names is written where it is, so that its other names see the change: only
// where no one else could have made them (another user's hard link to a private file).
bool otherNamesTrusted(const std::string& path, const struct stat& file) {
    return file.st_nlink <= 1 || linkTrusted(path, file);
}

// The file a write to `path` goes to: the path itself, or the target of a link the rule allows.
std::optional<std::string> writeTarget(const std::string& path, Links links) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0)
        return errno == ENOENT ? std::optional(path) : std::nullopt;
    if (!S_ISLNK(status.st_mode))
        return otherNamesTrusted(path, status) ? std::optional(path) : std::nullopt;
    if (links == Links::Refuse || !linkTrusted(path, status))
        return std::nullopt;
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr)
        return std::nullopt;
    std::string target(resolved);
    std::free(resolved);
    struct stat file {};
    if (::stat(target.c_str(), &file) == 0 && !otherNamesTrusted(target, file))
        return std::nullopt;
    return target;
}

} // namespace

// A write under way holds a lock on its temporary until the rename, and a temporary younger than
// the lock's first moment could be one not yet locked: neither is touched.
namespace {

void removeTemporaries(const std::string& target, int aliveSeconds) {
    DIR* folder = ::opendir(folderOf(target).c_str());
    if (folder == nullptr)
        return;
    const std::string name = nameOf(target);
    // The clock's own time, not time()'s: a file's time comes from the fine clock, and time()
    // reads a coarser one that may still be in the second before it.
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const time_t staleBefore = now.tv_sec - aliveSeconds;
    while (const dirent* entry = ::readdir(folder)) {
        if (!isTemporaryOf(entry->d_name, name))
            continue;
        struct stat status {};
        if (::fstatat(::dirfd(folder), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(status.st_mode) || status.st_uid != ::geteuid() ||
            status.st_mtime > staleBefore)
            continue;
        const PosixDescriptor stale(::openat(::dirfd(folder), entry->d_name,
                                             O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (stale && ::flock(stale.get(), LOCK_EX | LOCK_NB) == 0)
            ::unlinkat(::dirfd(folder), entry->d_name, 0);
    }
    ::closedir(folder);
}

} // namespace

void removeStaleTemporaries(const std::string& target) {
    removeTemporaries(target, StaleTemporarySeconds);
}

void removeUnheldTemporaries(const std::string& target) {
    removeTemporaries(target, 0);
}

HeldTemporary::HeldTemporary(const std::string& target) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::string path = temporaryName(target);
        const int fd =
            ::open(path.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::flock(fd, LOCK_EX | LOCK_NB);
            handle_ = fd;
            path_ = std::move(path);
            return;
        }
        if (errno != EEXIST)
            return;
    }
}

HeldTemporary::~HeldTemporary() {
    if (handle_ >= 0)
        ::close(static_cast<int>(handle_));
}

namespace {

// The extended attributes of one file given to another, its access list among them. False
// where one cannot be given (a label only the system may set): the file is then written in
// place, where it keeps them all.
bool copyExtendedAttributes(int from, int to) {
    const ssize_t listed = ::flistxattr(from, nullptr, 0);
    if (listed <= 0)
        return listed == 0 || errno == ENOTSUP;
    std::string names(static_cast<std::size_t>(listed), '\0');
    const ssize_t size = ::flistxattr(from, names.data(), names.size());
    if (size < 0)
        return false;
    names.resize(static_cast<std::size_t>(size));
    for (std::size_t at = 0; at < names.size(); at = names.find('\0', at) + 1) {
        const char* name = names.c_str() + at;
        const ssize_t length = ::fgetxattr(from, name, nullptr, 0);
        if (length < 0)
            return false;
        std::string value(static_cast<std::size_t>(length), '\0');
        const ssize_t got = ::fgetxattr(from, name, value.data(), value.size());
        if (got < 0 || ::fsetxattr(to, name, value.data(), static_cast<std::size_t>(got), 0) != 0)
            return false;
    }
    return true;
}

class Replacement {
public:
    Replacement(std::string target, std::string_view content, const WriteFaults& faults)
        : target_(std::move(target)), content_(content), faults_(faults) {}

    bool run() {
        // Opening for update proves the file itself may be written, which a rename would not.
        // What is written in place is this very file, whatever stands at the path meanwhile.
        PosixDescriptor old(
            ::open(target_.c_str(), O_RDWR | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
        if (old) {
            if (::fstat(old.get(), &old_) != 0 || !S_ISREG(old_.st_mode))
                return false;
            exists_ = true;
        } else if (errno != ENOENT) {
            return false;
        }
        removeStaleTemporaries(target_);

        // A file shared through hard links stays shared only when written where it is.
        if (exists_ && old_.st_nlink > 1)
            return otherNamesTrusted(target_, old_) && writeInPlace(old);
        std::string temporary;
        PosixDescriptor file = createTemporary(temporary);
        if (!file)
            return exists_ && (errno == EACCES || errno == EPERM) && writeInPlace(old);
        const bool ownersKept = !exists_ ||
                                (old_.st_uid == ::geteuid() && old_.st_gid == ::getegid()) ||
                                ::fchown(file.get(), old_.st_uid, old_.st_gid) == 0;
        // Another user's file, a group this user is not in, or attributes only the file itself
        // can keep: only its own bytes change. The mode given below leaves a copied access
        // list as it was: with one, the mode's group bits are its mask.
        if (!ownersKept || (exists_ && !copyExtendedAttributes(old.get(), file.get()))) {
            ::unlink(temporary.c_str());
            return writeInPlace(old);
        }
        const mode_t mode = exists_ ? (old_.st_mode & 0666) : (0666 & ~currentUmask());
        const bool written =
            step(WriteStep::WriteTemporary, [&] { return writeAllAt(file.get(), content_, 0); }) &&
            step(WriteStep::ModeTemporary, [&] { return ::fchmod(file.get(), mode) == 0; }) &&
            step(WriteStep::SyncTemporary, [&] { return ::fsync(file.get()) == 0; });
        if (!written) {
            ::unlink(temporary.c_str());
            return false;
        }
        if (!step(WriteStep::Rename,
                  [&] { return ::rename(temporary.c_str(), target_.c_str()) == 0; })) {
            const int error = errno;
            ::unlink(temporary.c_str());
            // A folder whose sticky bit keeps another user's file from being replaced.
            return exists_ && (error == EACCES || error == EPERM) && writeInPlace(old);
        }
        file.close();
        syncFolder(folderOf(target_));
        return true;
    }

private:
    // Created private and exclusive, never through a link: nobody else's file, and no reader
    // of a half-written one.
    PosixDescriptor createTemporary(std::string& temporary) {
        for (int attempt = 0; attempt < 16; ++attempt) {
            temporary = temporaryName(target_);
            if (const auto failing = faults_.find(WriteStep::CreateTemporary);
                failing != faults_.end()) {
                errno = failing->second;
                return PosixDescriptor();
            }
            PosixDescriptor file(::open(
                temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
            // Held until the rename: another process's clean-up leaves it alone.
            if (file)
                ::flock(file.get(), LOCK_EX | LOCK_NB);
            if (file || errno != EEXIST)
                return file;
        }
        return PosixDescriptor();
    }

    // Other tools read the file while it is written and know nothing of a recovery: after each
    // step, a kill leaves a file that reads as the old settings or as the new ones. Blank lines
    // read as nothing. A file that grows first gets blank lines beyond its old end (still the
    // old settings, and the room for the new ones taken before a byte of them is written), then
    // the new text over all of it in one write. A file that shrinks gets the new text padded
    // with blank lines to its old length in one write (the new settings), and only once that is
    // on disk is it cut to the new length.
    bool writeInPlace(PosixDescriptor& file) {
        struct stat now {};
        if (::fstat(file.get(), &now) != 0 || !S_ISREG(now.st_mode))
            return false;
        const off_t oldSize = now.st_size;
        const auto newSize = static_cast<off_t>(content_.size());
        if (newSize > oldSize) {
            const std::string blank(static_cast<std::size_t>(newSize - oldSize), '\n');
            if (!step(WriteStep::ReserveInPlace,
                      [&] {
                          return writeAllAt(file.get(), blank, oldSize) && ::fsync(file.get()) == 0;
                      }) ||
                !step(WriteStep::WriteInPlace,
                      [&] { return writeAllAt(file.get(), content_, 0); })) {
                [[maybe_unused]] const int cut = ::ftruncate(file.get(), oldSize);
                return false;
            }
            return ::fsync(file.get()) == 0 && file.close();
        }
        std::string padded(content_);
        padded.append(static_cast<std::size_t>(oldSize - newSize), '\n');
        if (!step(WriteStep::WriteInPlace, [&] { return writeAllAt(file.get(), padded, 0); }))
            return false;
        return ::fsync(file.get()) == 0 &&
               (newSize == oldSize ||
                (::ftruncate(file.get(), newSize) == 0 && ::fsync(file.get()) == 0)) &&
               file.close();
    }

    // Runs one step unless a test made it fail.
    template <typename Operation> bool step(WriteStep which, Operation operation) const {
        if (const auto failing = faults_.find(which); failing != faults_.end()) {
            errno = failing->second;
            return false;
        }
        return operation();
    }

    std::string target_;
    std::string_view content_;
    const WriteFaults& faults_;
    bool exists_ = false;
    struct stat old_ {};
};

} // namespace

namespace {

// $variable, else $HOME/fallback: a relative path in these variables is to be ignored, by the
// rules that define them.
std::string userFolder(const char* variable, const char* fallback) {
    const char* chosen = std::getenv(variable);
    if (chosen != nullptr && chosen[0] == '/')
        return chosen;
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/')
        return std::string(home) + fallback;
    return {};
}

} // namespace

std::string makersSettingsFolder() {
    const std::string folder = userFolder("XDG_CONFIG_HOME", "/.config");
    return folder.empty() ? folder : folder + "/quillox/";
}

std::string programStateFolder() {
    const std::string folder = userFolder("XDG_STATE_HOME", "/.local/state");
    return folder.empty() ? folder : folder + "/zorvel/";
}

std::string programDataFolder() {
    const std::string folder = userFolder("XDG_DATA_HOME", "/.local/share");
    return folder.empty() ? folder : folder + "/zorvel/";
}

namespace {

std::string withoutEndingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

} // namespace

bool createPrivateFolder(const std::string& folder) {
    const std::string path = withoutEndingSlashes(folder);
    const std::string above = folderOf(path);
    if (above != path && !createFolders(above))
        return false;
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    return isPrivateFolder(path);
}

bool isPrivateFolder(const std::string& folder) {
    struct stat status {};
    return ::lstat(withoutEndingSlashes(folder).c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == ::geteuid() && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

std::vector<std::string> regularFilesIn(const std::string& folder) {
    std::vector<std::string> names;
    DIR* entries = ::opendir(folder.empty() ? "." : folder.c_str());
    if (entries == nullptr)
        return names;
    while (const dirent* entry = ::readdir(entries)) {
        struct stat status {};
        if (::fstatat(::dirfd(entries), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(status.st_mode))
            names.emplace_back(entry->d_name);
    }
    ::closedir(entries);
    return names;
}

// By its path alone, never through a descriptor: the file may be a database that a connection
// of this process holds open, and closing any descriptor of a file drops every lock the process
// holds on it (they belong to the process and the file), so that the next program to open the
// database would find no one using it and take its journal away. Between the look and the
// change no one else can swap the file: it lies in the user's own folder.
bool makePrivateFile(const std::string& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
        if (errno != ENOENT)
            return false;
        // A file just made is open nowhere else.
        const PosixDescriptor made(
            ::open(path.c_str(), O_RDONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (made)
            return true;
        if (errno != EEXIST || ::lstat(path.c_str(), &status) != 0)
            return false;
    }
    if (!S_ISREG(status.st_mode) || status.st_uid != ::geteuid())
        return false;
    return (status.st_mode & 077) == 0 || ::chmod(path.c_str(), status.st_mode & 0700) == 0;
}

bool renameFile(const std::string& from, const std::string& to) {
    // A hard link never replaces what is there; the old name goes once the new one stands.
    if (::link(from.c_str(), to.c_str()) != 0)
        return false;
    ::unlink(from.c_str());
    syncFolder(folderOf(to));
    return true;
}

bool moveOver(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0)
        return false;
    syncFolder(folderOf(to));
    return true;
}

std::string hostName() {
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return {};
    return name;
}

std::string_view nativeLineEnding() {
    return "\n";
}

bool isNotFound(int code) {
    return code == ENOENT || code == ENOTDIR;
}

bool isAccessDenied(int code) {
    return code == EACCES || code == EPERM;
}

std::string systemMessage(int code) {
    return std::strerror(code);
}

int notRegularFileCode() {
    return EINVAL;
}

int isFolderCode() {
    return EISDIR;
}

int fileTooLargeCode() {
    return EFBIG;
}

int accessDeniedCode() {
    return EACCES;
}

ReadFile::ReadFile(const std::string& path, Links links) {
    // Without blocking, so a pipe or a device in the file's place cannot stall the opening.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC |
                                            (links == Links::Refuse ? O_NOFOLLOW : 0));
    if (fd < 0) {
        error_ = errno;
        return;
    }
    handle_ = fd;
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        error_ = errno;
    else if (S_ISDIR(status.st_mode))
        error_ = EISDIR;
    else if (!S_ISREG(status.st_mode))
        error_ = EINVAL;
    else
        size_ = static_cast<std::uint64_t>(status.st_size);
    // A regular file is read as one: reads wait for the disk like any other.
    if (error_ == 0)
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
}

ReadFile::~ReadFile() {
    if (handle_ >= 0)
        ::close(static_cast<int>(handle_));
}

std::optional<std::size_t> ReadFile::readAt(void* into, std::uint64_t offset, std::size_t wanted,
                                            int& error) const {
    auto* bytes = static_cast<unsigned char*>(into);
    std::size_t got = 0;
    while (got < wanted) {
        const ssize_t count = ::pread(static_cast<int>(handle_), bytes + got, wanted - got,
                                      static_cast<off_t>(offset + got));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            error = errno;
            return std::nullopt;
        }
        if (count == 0)
            break;
        got += static_cast<std::size_t>(count);
    }
    return got;
}

bool replaceFile(const std::string& path, std::string_view content, Links links,
                 const WriteFaults& faults) {
    const auto target = writeTarget(path, links);
    return target && Replacement(*target, content, faults).run();
}

bool createFileWhole(const std::string& path, std::string_view content) {
    const std::string temporary = temporaryName(path);
    PosixDescriptor file(
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!file)
        return false;
    // Held while it is needed: another process's clean-up leaves it alone.
    ::flock(file.get(), LOCK_EX | LOCK_NB);
    const bool written = writeAllAt(file.get(), content, 0) && ::fsync(file.get()) == 0;
    // A link never replaces what is there: a file made meanwhile by another start stays.
    const bool there = written && (::link(temporary.c_str(), path.c_str()) == 0 || errno == EEXIST);
    ::unlink(temporary.c_str());
    file.close();
    if (there)
        syncFolder(folderOf(path));
    return there;
}

bool mayReplace(const std::string& path, Links links) {
    const auto target = writeTarget(path, links);
    return target && (::access(target->c_str(), F_OK) != 0 || ::access(target->c_str(), W_OK) == 0);
}

bool folderWritable(const std::string& folder) {
    return ::access(folder.empty() ? "." : folder.c_str(), W_OK | X_OK) == 0;
}

bool exists(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

bool isRegularFile(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

std::string absolutePath(const std::string& path) {
    if (isAbsolutePath(path))
        return path;
    char* current = ::getcwd(nullptr, 0);
    if (current == nullptr)
        return path;
    std::string absolute(current);
    std::free(current);
    return absolute + "/" + path;
}

bool removeFile(const std::string& path) {
    return ::unlink(path.c_str()) == 0 || errno == ENOENT;
}

bool createFolders(const std::string& folder) {
    std::string partial;
    std::size_t at = 0;
    while (at != std::string::npos) {
        at = folder.find('/', at + 1);
        partial = folder.substr(0, at);
        if (!partial.empty() && ::mkdir(partial.c_str(), 0777) != 0 && errno != EEXIST)
            return false;
    }
    struct stat status {};
    return ::stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

FileVersion versionOf(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return {};
    return {status.st_size,
            static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec};
}

bool sameFile(const std::string& one, const std::string& other) {
    struct stat first {};
    struct stat second {};
    return ::stat(one.c_str(), &first) == 0 && ::stat(other.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

} // namespace zorvel::files
