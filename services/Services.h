#pragma once

#include <optional>
#include <string>

namespace zorvel::services {

// Names the taskbar entry and captions every message box.
inline constexpr const char* ApplicationTitle = "Zorvel";

// Everything that would need a person to answer or that reaches outside the program goes
// through these, so that tests can answer without one. Texts are Windows-1252 bytes.

// What a message that is no error tells: that all is well, or that something wants the
// player's attention though nothing failed. Its box bears the kind's icon.
enum class MessageKind { Information, Warning };

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // A modal box with the error icon, captioned with the application's title.
    virtual void showError(const std::string& text) = 0;
    // A modal box with the kind's icon and one OK button, captioned with the application's
    // title; a detail, when given, stands under the text.
    virtual void showMessage(MessageKind kind, const std::string& text,
                             const std::string& detail = {}) = 0;
    // A modal question with Yes and No, over the window the player is in; No is the answer
    // of a box closed, and the button the Return key takes.
    virtual bool askYesNo(const std::string& question) = 0;
};

class OpenDialog {
public:
    virtual ~OpenDialog() = default;
    // Deck lists first, "TXT" added to a name typed without an extension; the file's full
    // path, or nothing when cancelled. An empty folder starts in the user's home folder.
    virtual std::optional<std::string> chooseDeckList(const std::string& initialFolder) = 0;
    // A record of games (*.sqlite3) or a CSV file of games to import, starting in the user's
    // home folder; the file's full path, or nothing when cancelled.
    virtual std::optional<std::string> chooseGamesToImport() = 0;
};

class SaveDialog {
public:
    virtual ~SaveDialog() = default;
    // Where to save the record's games as CSV, starting at `suggestedPath`; ".csv" is added to
    // a name typed without an extension. The file's full path, or nothing when cancelled.
    virtual std::optional<std::string> chooseCsvFile(const std::string& suggestedPath) = 0;
};

class FolderDialog {
public:
    virtual ~FolderDialog() = default;
    // A folder to keep the record in, starting at `current` (the user's home folder where it is
    // empty); the folder's full path, or nothing when cancelled.
    virtual std::optional<std::string> chooseFolder(const std::string& current) = 0;
};

class TextInput {
public:
    virtual ~TextInput() = default;
    // A line of text the user types (UTF-8), starting from `current`, of at most `maxLength`
    // characters, each of which the program's 8-bit text holds: the others are refused as they
    // are typed. Nothing when cancelled.
    virtual std::optional<std::string>
    askLine(const std::string& question, const std::string& current, std::size_t maxLength) = 0;
};

class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void setText(const std::string& text) = 0;
    // The clipboard's text as UTF-8, which keeps every character for the reader to convert.
    virtual std::string textAsUtf8() = 0;
};

class Shell {
public:
    virtual ~Shell() = default;
    // Opens a web address in the user's default browser; the result is not looked at.
    virtual void openAddress(const std::string& address) = 0;
};

class HelpViewer {
public:
    virtual ~HelpViewer() = default;
    // Shows the contents of the help file; false when it cannot.
    virtual bool showContents(const std::string& helpFile) = 0;
    virtual void showTopic(const std::string& helpFile, const std::string& topic) = 0;
};

} // namespace zorvel::services
