#pragma once

#include "base/Files.h"
#include "settings/SettingsStore.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zorvel::settings {

// The values of a settings file as one read found them: every key of a start from one opening
// of the file, however long another program holds it.
class IniSnapshot : public SettingsSource {
public:
    // No content reads as an empty file.
    explicit IniSnapshot(std::optional<std::string> content) : content_(std::move(content)) {}

    std::string readText(const std::string& section, const std::string& key,
                         const std::string& defaultValue) const override;

private:
    std::optional<std::string> content_;
};

// An INI file shared with other tools, read and written the way the Windows profile functions
// do. Making one touches no file; every read and write goes to the file itself.
class IniFile : public SettingsStore {
public:
    static constexpr std::size_t MaxValueLength = 2047;
    // Far beyond any settings file; what is larger is read as no file.
    static constexpr std::uint64_t MaxFileBytes = 64 * 1024 * 1024;

    explicit IniFile(std::string path) : path_(std::move(path)) {}

    std::string readText(const std::string& section, const std::string& key,
                         const std::string& defaultValue) const override;
    // Rewrites the key's line, or adds it at the end of its section (adding the section and the
    // file as needed); every other byte of the file stays as it was.
    void writeText(const std::string& section, const std::string& key,
                   const std::string& value) override;
    // All the keys in one write of the file: every one of them, or the file as it was.
    void writeTexts(const std::string& section, const KeyValues& values) override;

    const std::string& path() const { return path_; }
    // The file as it is now, read once.
    IniSnapshot snapshot() const;

    // The steps of a write, each of which a test can make fail (with `error` as the system's
    // code where the step reports one) to see that the file stays as it was; several may fail
    // at once.
    using WriteStep = files::WriteStep;
    void failAt(WriteStep step, int error = 0);

private:
    std::string path_;
    files::WriteFaults failingSteps_;
};

} // namespace zorvel::settings
