/*
 * Posts settings writes to the background and drops a WriteError there, so that failure never
 * reaches the caller.
 */
#include "game/OptionsStore.h"

#include "base/Errors.h"
#include "settings/ZorvelSettings.h"

namespace zorvel {

// Only the pointer `section` is captured, so its text must stay alive until the job runs.
void OptionsStore::store(const char* section, SettingsStore::KeyValues values) {
    if (values.empty())
        return;
    // The settings outlive the background's jobs; this store may not.
    work_.post([&settings = settings_, section, values = std::move(values)] {
        try {
            settings.writeTexts(section, values);
        } catch (const WriteError&) {
        }
    });
}

void OptionsStore::storeChangedOptions(const GameOptions& before, const GameOptions& after) {
    store(settings::ZorvelSection, settings::changedOptionKeys(before, after));
}

} // namespace zorvel
