/*
 * Keeps settings in a map for tests, records the order of written keys and fails writes on
 * request.
 */
#pragma once

#include "base/Errors.h"
#include "settings/SettingsStore.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace zorvel::testing {

// Settings in memory; writes can be made to fail like a read-only file.
class FakeSettings : public settings::SettingsStore {
public:
    std::string readText(const std::string& section, const std::string& key,
                         const std::string& defaultValue) const override {
        const auto found = values.find({section, key});
        return found == values.end() ? defaultValue : found->second;
    }
    void writeText(const std::string& section, const std::string& key,
                   const std::string& value) override {
        // Thrown before anything is recorded, so a failed write leaves both the values and the
        // list of writes untouched.
        if (failWrites)
            throw WriteError("QUILLOX.INI");
        writes.push_back(key);
        values[{section, key}] = value;
    }

    std::map<std::pair<std::string, std::string>, std::string> values;
    // Keys alone, in order and with repeats; values a test puts straight into the map do not
    // appear.
    std::vector<std::string> writes;
    bool failWrites = false;
};

} // namespace zorvel::testing
