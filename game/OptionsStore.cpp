/*
 * Hands settings writes to the background queue, so callers return without waiting for the file;
 * an empty list of values queues nothing.
 */
#include "game/OptionsStore.h"

#include "base/Errors.h"
#include "settings/ZorvelSettings.h"

namespace zorvel {

// Only the pointer `section` is copied into the job, so its text must outlive the queue, as a
// constant does.
void OptionsStore::store(const char* section, settings::SettingsStore::KeyValues values) {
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

void OptionsStore::storeChangedOptions(const settings::GameOptions& before,
                                       const settings::GameOptions& after) {
    store(settings::ZorvelSection, settings::changedOptionKeys(before, after));
}

} // namespace zorvel
