/*
 * Turns stored texts into typed values and back, all within one section of the store. Options go
 * through the OptionKeys table when they are read, compared and written, so the three agree on the
 * keys. The readers take a SettingsSource, so one IniSnapshot can serve them all from a single
 * reading of the file.
 */
#include "settings/ZorvelSettings.h"

#include "base/IntegerText.h"

namespace zorvel::settings {

StartState readStartState(const SettingsSource& store) {
    StartState state{};
    auto position = [&](const char* key, const char* fallback) {
        const std::string value = store.readText(ZorvelSection, key, fallback);
        if (const auto number = parseInteger(value))
            return *number;
        // The unusable text is kept for the caller, and the start goes on with the fallback.
        state.badPositions.push_back(value);
        return toInteger(fallback);
    };
    state.top = position(TopKey, DefaultTop);
    state.left = position(LeftKeyRead, DefaultLeft);
    for (const OptionKey& option : OptionKeys) {
        const std::string value =
            store.readText(ZorvelSection, option.key, storedValue(option.onByDefault));
        // Text that the test does not accept leaves the default: an option on by default goes off
        // only for what switchesOff accepts, one off by default goes on only for what switchesOn
        // accepts.
        optionIn(state.options, option.option) =
            option.onByDefault ? !switchesOff(value) : switchesOn(value);
    }
    return state;
}

SettingsStore::KeyValues changedOptionKeys(const GameOptions& before, const GameOptions& now) {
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
    // One call, so that a store kept in a file writes everything or nothing.
    store.writeTexts(ZorvelSection, values);
}

std::optional<WindowPlace> readGamesWindowPlace(const SettingsSource& store) {
    std::int32_t numbers[std::size(GamesWindowKeys)];
    for (std::size_t key = 0; key < std::size(GamesWindowKeys); ++key) {
        const auto number = parseInteger(store.readText(ZorvelSection, GamesWindowKeys[key], ""));
        if (!number)
            return std::nullopt;
        numbers[key] = *number;
    }
    // Indexes 2 and 3 are width and height, which must be positive; left and top may be negative.
    // The order is the one gamesWindowPlaceValues writes in.
    if (numbers[2] <= 0 || numbers[3] <= 0)
        return std::nullopt;
    return WindowPlace{numbers[0], numbers[1], numbers[2], numbers[3]};
}

SettingsStore::KeyValues gamesWindowPlaceValues(const WindowPlace& place) {
    const std::int32_t numbers[] = {place.left, place.top, place.width, place.height};
    SettingsStore::KeyValues values;
    for (std::size_t key = 0; key < std::size(GamesWindowKeys); ++key)
        values.emplace_back(GamesWindowKeys[key], std::to_string(numbers[key]));
    return values;
}

RecordFolderSettings readRecordFolderSettings(const SettingsSource& store) {
    return {store.readText(ZorvelSection, RecordFolderKey, ""),
            store.readText(ZorvelSection, ComputerIdKey, "")};
}

} // namespace zorvel::settings
