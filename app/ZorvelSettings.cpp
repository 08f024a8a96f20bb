/*
 * Saves the window's place as decimal text and four options as "1" or "0", all in one section of
 * the store.
 */
#include "app/ZorvelSettings.h"

namespace zorvel::settings {

void writeExitState(SettingsStore& store, const ExitState& state) {
    auto flag = [](bool on) { return std::string(on ? "1" : "0"); };
    store.writeText(ZorvelSection, TopKey, std::to_string(state.top));
    store.writeText(ZorvelSection, LeftKeyWritten, std::to_string(state.left));
    // Each entry is a separate write, so an exception from one leaves the later keys unwritten.
    store.writeText(ZorvelSection, AutocollapseKey, flag(state.autocollapse));
    store.writeText(ZorvelSection, EnhancedKey, flag(state.enhanced));
    store.writeText(ZorvelSection, TopdeckKey, flag(state.topDeck));
    store.writeText(ZorvelSection, PopuphelpKey, flag(state.popupHelp));
}

} // namespace zorvel::settings
