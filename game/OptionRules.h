#pragma once

#include "settings/GameOptions.h"
#include "settings/ZorvelSettings.h"

namespace zorvel {

// The rules between the options, said once: enhanced mode needs the statistics file, and the
// top-deck cards need enhanced mode. The start, a player's change and the boxes the window
// enables all follow them.

// Whether `option` can be on, with the other options as they stand.
inline bool optionAvailable(const settings::GameOptions& options, settings::GameOption option,
                            bool statisticsAvailable) {
    switch (option) {
    case settings::GameOption::Enhanced:
        return statisticsAvailable;
    case settings::GameOption::TopDeck:
        return options.enhanced;
    default:
        return true;
    }
}

// The options with every one that its rule does not allow switched off, in the order of
// `settings::OptionKeys`: an option's rule depends only on options before it.
inline settings::GameOptions withOptionRules(settings::GameOptions options,
                                             bool statisticsAvailable) {
    for (const settings::OptionKey& key : settings::OptionKeys)
        if (!optionAvailable(options, key.option, statisticsAvailable))
            settings::optionIn(options, key.option) = false;
    return options;
}

// The options after a player's change of one: a change to what stands or one the rules do not
// allow changes nothing, and enhanced mode switched on brings the top-deck cards back with it.
inline settings::GameOptions withOptionChanged(settings::GameOptions options,
                                               settings::GameOption option, bool on,
                                               bool statisticsAvailable) {
    if (settings::optionOf(options, option) == on ||
        (on && !optionAvailable(options, option, statisticsAvailable)))
        return options;
    settings::optionIn(options, option) = on;
    if (option == settings::GameOption::Enhanced && on)
        options.topDeck = true;
    return withOptionRules(options, statisticsAvailable);
}

} // namespace zorvel
