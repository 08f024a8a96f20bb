#pragma once

#include <cstdint>
#include <string>

namespace zorvel {

// One card of a list: the name exactly as the deck list gave it and the copies it stands for.
class TDeck {
public:
    TDeck(std::string cardName, std::int32_t count) : CardName(std::move(cardName)), Count(count) {}

    std::string CardName;
    std::int32_t Count;
};

} // namespace zorvel
