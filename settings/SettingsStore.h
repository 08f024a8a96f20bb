#pragma once

#include <string>
#include <utility>
#include <vector>

namespace zorvel::settings {

// Text values by section and key; names match without regard to letter case.
class SettingsSource {
public:
    virtual ~SettingsSource() = default;
    virtual std::string readText(const std::string& section, const std::string& key,
                                 const std::string& defaultValue) const = 0;
};

// Settings that can be written too.
class SettingsStore : public SettingsSource {
public:
    // Raises WriteError when the store cannot be written.
    virtual void writeText(const std::string& section, const std::string& key,
                           const std::string& value) = 0;

    using KeyValues = std::vector<std::pair<std::string, std::string>>;
    // Several keys of one section. A store kept in a file writes them in one update, all of
    // them or none; this plain form writes them in turn and stops at the first failure.
    virtual void writeTexts(const std::string& section, const KeyValues& values) {
        for (const auto& [key, value] : values)
            writeText(section, key, value);
    }
};

} // namespace zorvel::settings
