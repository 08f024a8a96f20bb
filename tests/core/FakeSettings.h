/*
 * Test doubles for the settings and the busy pointer that remember what was done to them. Reads
 * and writes share one map, and separate logs keep the order of the keys written and of the shapes
 * shown.
 */
#pragma once

#include "app/Errors.h"
#include "app/SettingsStore.h"
#include "deck/BusyPointer.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace zorvel::testing {

// Settings in memory; writes can be made to fail like a read-only file.
class FakeSettings : public SettingsStore {
public:
    std::string readText(const std::string& section, const std::string& key,
                         const std::string& defaultValue) const override {
        // Section and key compare with their case: a value stored under "XPos" is not found as
        // "xPos".
        const auto found = values.find({section, key});
        return found == values.end() ? defaultValue : found->second;
    }
    void writeText(const std::string& section, const std::string& key,
                   const std::string& value) override {
        // Thrown before anything is recorded, so a failed write changes neither the log nor the
        // values.
        if (failWrites)
            throw WriteError("QUILLOX.INI");
        writes.push_back(key);
        values[{section, key}] = value;
    }

    std::map<std::pair<std::string, std::string>, std::string> values;
    std::vector<std::string> writes;
    bool failWrites = false;
};

class RecordingPointer : public BusyPointer {
public:
    void showHourglass() override { shapes += 'H'; }
    void showNormal() override { shapes += 'N'; }
    std::string shapes;
};

} // namespace zorvel::testing
