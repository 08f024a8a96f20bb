#pragma once

#include "base/BackgroundWork.h"
#include "settings/GameOptions.h"
#include "settings/ProgramSettings.h"

namespace zorvel {

// Stores the player's choices in the settings file in the background, one write after another:
// an option's click or a load never waits for the disk. A write that fails is left to the
// exit, which stores them again and reports a file that cannot be written.
class OptionsStore {
public:
    OptionsStore(settings::ProgramSettings& settings, BackgroundWork& work)
        : settings_(settings), work_(work) {}

    void store(const char* section, settings::SettingsStore::KeyValues values);
    // The options that differ between `before` and `after`, in the player's section.
    void storeChangedOptions(const settings::GameOptions& before,
                             const settings::GameOptions& after);

private:
    settings::ProgramSettings& settings_;
    BackgroundWork& work_;
};

} // namespace zorvel
