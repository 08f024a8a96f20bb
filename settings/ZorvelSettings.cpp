#include "settings/ZorvelSettings.h"

#include "base/IntegerText.h"

namespace zorvel::settings {

StartState readStartState(const SettingsStore& store) {
    StartState state{};
    auto position = [&](const char* key, const char* fallback) {
        const std::string value = store.readText(ZorvelSection, key, fallback);
        if (const auto number = parseInteger(value))
            return *number;
        state.badPositions.push_back(value);
        return toInteger(fallback);
    };
    auto option = [&](const char* key, const char* fallback) {
        return store.readText(ZorvelSection, key, fallback);
    };
    state.top = position(TopKey, DefaultTop);
    state.left = position(LeftKeyRead, DefaultLeft);
    state.autocollapse = switchesOn(option(AutocollapseKey, DefaultOff));
    state.enhanced = !switchesOff(option(EnhancedKey, DefaultOn));
    state.topDeck = !switchesOff(option(TopdeckKey, DefaultOn));
    state.popupHelp = !switchesOff(option(PopuphelpKey, DefaultOn));
    // Off unless switched on, as Autocollapse.
    state.oddsTurns = switchesOn(option(OddsturnsKey, DefaultOff));
    state.restoreGame = !switchesOff(option(RestoregameKey, DefaultOn));
    return state;
}

void writeExitState(SettingsStore& store, const ExitState& state) {
    auto flag = [](bool on) { return std::string(on ? "1" : "0"); };
    store.writeTexts(ZorvelSection, {{TopKey, std::to_string(state.top)},
                                     {LeftKeyWritten, std::to_string(state.left)},
                                     {AutocollapseKey, flag(state.autocollapse)},
                                     {EnhancedKey, flag(state.enhanced)},
                                     {TopdeckKey, flag(state.topDeck)},
                                     {PopuphelpKey, flag(state.popupHelp)},
                                     {OddsturnsKey, flag(state.oddsTurns)},
                                     {RestoregameKey, flag(state.restoreGame)}});
}

} // namespace zorvel::settings
