#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Every file the program touches goes through here: the one place that speaks to the system
// about files. Paths are the system's bytes (UTF-8 on Windows, converted to UTF-16 at its API).
namespace zorvel::files {

// Why an operation failed: the system's own code (errno, or GetLastError() on Windows).
bool isNotFound(int code);
bool isAccessDenied(int code);
// The system's words for a code, for a message.
std::string systemMessage(int code);
// The code for "not a regular file", reported where a folder, pipe or device stands.
int notRegularFileCode();
// The code for "a folder stands there".
int isFolderCode();
// The code for "the file is too large".
int fileTooLargeCode();
// The code for "access denied".
int accessDeniedCode();

enum class Links {
    // A write follows a link at the path only when it belongs to the user or to the system's
    // administrator and no one else may write its folder; any other link fails the write. A
    // read follows any link.
    FollowTrusted,
    // Nothing is read or written through a link.
    Refuse,
};

// A regular file open for reading. Opened without blocking on a pipe or device, and checked by
// what was opened, so nothing can be swapped in between the check and the reads; other programs
// may read, write and remove the file meanwhile.
class ReadFile {
public:
    // Reads follow links, unless `links` refuses them.
    explicit ReadFile(const std::string& path, Links links = Links::FollowTrusted);
    ReadFile(const ReadFile&) = delete;
    ReadFile& operator=(const ReadFile&) = delete;
    ~ReadFile();

    // 0 once open, else the system's code (notRegularFileCode() or isFolderCode() for what is no
    // regular file).
    int error() const { return error_; }
    std::uint64_t size() const { return size_; }
    // Up to `wanted` bytes from `offset` on, fewer only at the end; the code of a failure in
    // `error`, and then nothing.
    std::optional<std::size_t> readAt(void* into, std::uint64_t offset, std::size_t wanted,
                                      int& error) const;

private:
    std::intptr_t handle_ = -1;
    int error_ = 0;
    std::uint64_t size_ = 0;
};

struct WholeFile {
    std::optional<std::string> content;
    // Why there is no content, in words for the user: "cannot be opened (…)", "is not a
    // regular file", "is larger than 64 MB", "cannot be read (…)".
    std::string problem;
};

// The whole content of a regular file of at most `maxBytes`.
WholeFile readWholeFile(const std::string& path, std::uint64_t maxBytes,
                        Links links = Links::FollowTrusted);

// The steps of a replacement, each of which a test can make fail (with the system code it
// reports) to see that the file stays as it was.
enum class WriteStep {
    CreateTemporary,
    WriteTemporary,
    SyncTemporary,
    ModeTemporary,
    Rename,
    ReserveInPlace,
    // Before the first byte: once bytes are written in place, the file is changed.
    WriteInPlace,
};
using WriteFaults = std::map<WriteStep, int>;

// Replaces the file at `path` with `content`, whole or not at all: a private temporary in the
// same folder, written, synced, given the old file's mode and owners, renamed over the file,
// and the folder synced. Where the owners cannot be kept, the file is shared through hard links,
// or the folder refuses a new file or the rename, the file is written in place instead, with
// the room for it made sure first. Any failure leaves the old bytes and no temporary. Returns
// false on failure.
bool replaceFile(const std::string& path, std::string_view content, Links links,
                 const WriteFaults& faults = {});

// Creates the file with `content` unless one is there: complete or not at all. True when the
// file is there afterwards, whoever made it.
bool createFileWhole(const std::string& path, std::string_view content);

// Whether `path`, if there, may be written by replaceFile under `links`.
bool mayReplace(const std::string& path, Links links);
// Whether the folder takes new files from this user.
bool folderWritable(const std::string& folder);
bool exists(const std::string& path);
bool isRegularFile(const std::string& path);
// The per-user folder of the maker's tools, ending in its separator: $XDG_CONFIG_HOME/quillox/
// (by default ~/.config/quillox/) here, the roaming application data's Quillox folder on
// Windows. Empty where the user has none.
std::string makersSettingsFolder();
// The per-user folder of the program's state kept between runs, ending in its separator:
// $XDG_STATE_HOME/zorvel/ (by default ~/.local/state/zorvel/) here, the local application
// data's Zorvel folder on Windows. Empty where the user has none.
std::string programStateFolder();
// The per-user folder of the program's lasting data, ending in its separator:
// $XDG_DATA_HOME/zorvel/ (by default ~/.local/share/zorvel/) here, the local application data's
// Zorvel folder on Windows. Empty where the user has none.
std::string programDataFolder();
// Creates the folder (and the folders above it), a new one for the user alone: true when it is
// there, a folder and no link, the user's own and written by no one else (on Windows, where the
// user's own profile folders already are).
bool createPrivateFolder(const std::string& folder);
// Whether the folder is there as createPrivateFolder leaves one, without making it: a folder
// that another program put there and may take away again (a synchronised one) is not made anew.
bool isPrivateFolder(const std::string& folder);
// The names of the regular files in the folder, none where it cannot be read.
std::vector<std::string> regularFilesIn(const std::string& folder);
// Makes the file the user's alone: created empty where it is not there, its rights for others
// taken away where it is (on Windows, the rights of the folder it is in, the user's own profile
// folders). False where it is a link, another user's or no regular file. A file that is there is
// never opened: a database this process holds open keeps its locks.
bool makePrivateFile(const std::string& path);
// Gives a file another name in the same folder, never replacing a file of that name.
bool renameFile(const std::string& from, const std::string& to);
// Gives a file another name in the same folder, in place of the file of that name, in one step:
// a reader finds the old file or the new one whole. On Windows a file another program holds
// for a moment (a synchronisation client) is waited for as a replacement waits.
bool moveOver(const std::string& from, const std::string& to);
// How this system ends the lines of a new text file.
std::string_view nativeLineEnding();

// The path from the current folder on, where it is relative.
std::string absolutePath(const std::string& path);
// Removes the file; true when it is gone.
bool removeFile(const std::string& path);
// Creates the folder and the folders above it; true when it is there.
bool createFolders(const std::string& folder);

// A temporary's name beside `target`: the file's own name, ".tmp" and a number, so that the
// temporaries a killed run left behind are known by their names at the next write.
std::string temporaryName(const std::string& target);
bool isTemporaryOf(std::string_view name, std::string_view targetName);
// A temporary left alone this long, and held by no writer, is a killed run's: younger ones may
// belong to a write of another process still under way.
inline constexpr int StaleTemporarySeconds = 60;
// Removes the temporaries of `target` that a killed run of this user left behind.
void removeStaleTemporaries(const std::string& target);
// The same for a `target` whose every writer makes its temporary as a HeldTemporary: one that
// no writer holds is a killed run's at any age (on Windows, which cannot tell, once stale).
void removeUnheldTemporaries(const std::string& target);

// A new file of the user's alone at a temporary's name beside `target`, for a writer that fills
// it through a program of its own (SQLite): held from its making until this goes, so that another
// process's removeStaleTemporaries leaves it alone. On Windows the filling program's own handle
// holds it. Goes before the file is closed by its filler no earlier: on POSIX closing the hold
// drops the process's locks on the file.
class HeldTemporary {
public:
    explicit HeldTemporary(const std::string& target);
    HeldTemporary(const HeldTemporary&) = delete;
    HeldTemporary& operator=(const HeldTemporary&) = delete;
    ~HeldTemporary();

    // Empty where none could be made.
    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::intptr_t handle_ = -1;
};

// The name this computer goes by on its network (its host name), as UTF-8; empty where the
// system gives none.
std::string hostName();

// What tells one version of a file from another: its size and its time of change; size -1
// where there is no file.
struct FileVersion {
    std::int64_t size = -1;
    std::int64_t changed = 0;
    friend bool operator==(const FileVersion&, const FileVersion&) = default;
};
FileVersion versionOf(const std::string& path);

// Whether both paths name one file, by whatever names (links, case, another folder's path);
// false where either is not there. Opens neither on POSIX.
bool sameFile(const std::string& one, const std::string& other);

} // namespace zorvel::files
