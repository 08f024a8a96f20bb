#include "settings/ZorvelSettings.h"

#include "base/IntegerText.h"

namespace zorvel::settings {

StartState readStartState(const SettingsSource& store) {
    StartState state{};
    auto position = [&](const char* key, const char* fallback) {
        const std::string value = store.readText(ZorvelSection, key, fallback);
        if (const auto number = parseInteger(value))
            return *number;
        state.badPositions.push_back(value);
        return toInteger(fallback);
    };
    state.top = position(TopKey, DefaultTop);
    state.left = position(LeftKeyRead, DefaultLeft);
    for (const OptionKey& option : OptionKeys) {
        const std::string value =
            store.readText(ZorvelSection, option.key, storedValue(option.onByDefault));
        optionIn(state.options, option.option) =
            option.onByDefault ? !switchesOff(value) : switchesOn(value);
    }
    return state;
}

SettingsStore::KeyValues changedOptions(const GameOptions& before, const GameOptions& now) {
    SettingsStore::KeyValues changed;
    for (const OptionKey& option : OptionKeys)
        if (optionOf(before, option.option) != optionOf(now, option.option))
            changed.emplace_back(option.key, storedValue(optionOf(now, option.option)));
    return changed;
}

void writeExitState(SettingsStore& store, const ExitState& state) {
    SettingsStore::KeyValues values{{TopKey, std::to_string(state.top)},
                                    {LeftKeyWritten, std::to_string(state.left)}};
    for (const OptionKey& option : OptionKeys)
        values.emplace_back(option.key, storedValue(optionOf(state.options, option.option)));
    store.writeTexts(ZorvelSection, values);
}

} // namespace zorvel::settings
