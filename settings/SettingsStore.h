#pragma once

#include <string>

namespace zorvel {

// Text values by section and key; names match without regard to letter case.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual std::string readText(const std::string& section, const std::string& key,
                                 const std::string& defaultValue) const = 0;
    // Raises WriteError when the store cannot be written.
    virtual void writeText(const std::string& section, const std::string& key,
                           const std::string& value) = 0;
};

} // namespace zorvel
